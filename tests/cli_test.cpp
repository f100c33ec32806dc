#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

using fixture::cli;
using fixture::CliRun;

// One argument as the shell takes it.
std::string quoted(const std::string& arg) {
#ifdef _WIN32
    return "\"" + arg + "\"";
#else
    return "'" + arg + "'";
#endif
}

// Runs the real binary through the shell and returns its exit status and its stderr.
CliRun binary(const std::string& args) {
#ifdef _WIN32
    // cmd.exe drops the outer pair of quotes of a command that starts with one.
    const std::string command = "\"" + quoted(SHEETPAL_CLI) + " " + args + " 2>&1 >NUL\"";
    FILE* pipe = _popen(command.c_str(), "r");
#else
    const std::string command = std::string(SHEETPAL_CLI) + " " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
#endif
    std::string err;
    char chunk[256];
    while (pipe != nullptr && fgets(chunk, sizeof chunk, pipe) != nullptr) {
        err += chunk;
    }
#ifdef _WIN32
    return {pipe != nullptr ? _pclose(pipe) : -1, "", err};
#else
    const int raw = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", err};
#endif
}

class Cli : public testing::Test {
protected:
    fixture::TempFolder m_folder;
};

TEST_F(Cli, EditsEverySheetInTurnAndReportsTheOneThatFails) {
    const Bytes sheet = fixture::makeUniformSheet(0x07);
    const std::string a = m_folder.write("a.bmp", sheet);
    const std::string broken = m_folder.write("broken.bmp", Bytes(5000, 1));
    const std::string b = m_folder.write("b.bmp", sheet);
    const CliRun run = cli({"palettes", "2", a, broken, "--old-portrait", b});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "sheetpal-cli: " + broken +
                           ": not a 256 × 488 8-bit sheet: 5000 bytes long, not 126006\n");
    for (const std::string& path : {a, b}) {
        const Bytes after = fixture::readBytes(path);
        // Old-layout block (stored rows 200-231, columns 80-127) on palette 10, the rest on 2.
        EXPECT_EQ(after[1078 + 256 * 200 + 80], 0x97) << path;
        EXPECT_EQ(after[1078 + 256 * 231 + 127], 0x97) << path;
        EXPECT_EQ(after[1078 + 256 * 0 + 80], 0x17) << path;
        EXPECT_EQ(after[1078 + 256 * 232 + 80], 0x17) << path;
    }
    EXPECT_EQ(fixture::readBytes(broken), Bytes(5000, 1));
}

TEST_F(Cli, CopyPaletteTakesPaletteNumbers) {
    const Bytes sheet = fixture::makeSheet();
    const std::string path = m_folder.write("hero.bmp", sheet);
    const CliRun run = cli({"copy-palette", "3", "8", path});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto changed = fixture::differingOffsets(sheet, fixture::readBytes(path));
    ASSERT_EQ(changed.size(), 64u);
    EXPECT_EQ(changed.front(), 54u + 64 * 7);
}

TEST_F(Cli, LayoutMovesAndNullPaletteWork) {
    const Bytes sheet = fixture::makeSheet();
    const std::string path = m_folder.write("hero.bmp", sheet);
    EXPECT_EQ(cli({"convert-new", path}).status, 0);
    EXPECT_EQ(fixture::readBytes(path)[1078], sheet[1078 + 256 * 200]);
    EXPECT_EQ(cli({"revert-old", path}).status, 0);
    EXPECT_EQ(fixture::readBytes(path), sheet);
    EXPECT_EQ(cli({"null-palette", path}).status, 0);
    const Bytes after = fixture::readBytes(path);
    EXPECT_TRUE(std::all_of(after.begin() + 1078, after.end(), [](auto b) { return b < 16; }));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CliUsage : public Cli, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, IsRefusedWithStatusTwoAndTouchesNothing) {
    const Bytes sheet = fixture::makeSheet();
    const std::string path = m_folder.write("hero.bmp", sheet);
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args) {
        if (arg == "SHEET") {
            arg = path;
        }
    }
    const CliRun run = cli(args);
    EXPECT_EQ(run.status, 2) << run.err;
    // Every usage error is the program's own message, as every other failure is.
    EXPECT_EQ(run.err.rfind("sheetpal-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(fixture::readBytes(path), sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CliUsage,
    testing::Values(UsageCase{"noCommand", {}}, UsageCase{"unknownCommand", {"paint", "SHEET"}},
                    UsageCase{"paletteNine", {"palettes", "9", "SHEET"}},
                    UsageCase{"paletteZero", {"palettes", "0", "SHEET"}},
                    UsageCase{"paletteWord", {"palettes", "three", "SHEET"}},
                    UsageCase{"noSheet", {"palettes", "3"}},
                    UsageCase{"copyFromZero", {"copy-palette", "0", "3", "SHEET"}},
                    UsageCase{"copyToSeventeen", {"copy-palette", "1", "17", "SHEET"}},
                    UsageCase{"copyMissingTarget", {"copy-palette", "1", "SHEET"}},
                    UsageCase{"unknownOption", {"convert-new", "--fast", "SHEET"}},
                    UsageCase{"sampleWithoutOut", {"sample"}}),
    fixture::CaseName{});

TEST_F(Cli, InfoTellsSheetsFromOtherFilesAndWhichPalettesAreUsed) {
    Bytes sheet = fixture::makeUniformSheet(0x25);
    for (std::size_t i = 54 + 64 * 4; i < 54 + 64 * 16; ++i) {
        sheet[i] = i % 2 == 0 ? 0 : 255;  // palettes 5-16 hold only 0 and 255: not in use
    }
    for (int k = 0; k < 1536; ++k) {
        sheet[1078 + 256 * 200 + 256 * (k / 48) + 80 + k % 48] = 0xA1;  // old block on 11
    }
    const std::string path = m_folder.write("hero.bmp", sheet);
    const std::string other = m_folder.write("notes.bmp", Bytes(60000, 0));
    Bytes longer = sheet;
    longer.resize(200000, 0);
    const std::string tail = m_folder.write("long.bmp", longer);
    const CliRun run = cli({"info", path, other, tail});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(path + ": a 256 × 488 8-bit sheet"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("palettes in use:                 1-4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sprite area uses palettes:       3\n"), std::string::npos);
    EXPECT_NE(run.out.find("old-layout portrait block uses:  11\n"), std::string::npos);
    EXPECT_NE(run.out.find("new-layout portrait block uses:  3\n"), std::string::npos);
    EXPECT_NE(run.err.find(other + ": not a 256 × 488 8-bit sheet: 60000 bytes long"),
              std::string::npos);
    EXPECT_NE(run.err.find(tail + ": not a 256 × 488 8-bit sheet: 200000 bytes long"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fixture::readBytes(path), sheet);
}

// A bitmap of another size is named by its size, as normalize names it, whatever its length;
// a longer bitmap of a sheet's size still by its length. The header is written here by hand:
// "BM", pixels at 1078, a 40-byte info header, then width and height.
TEST_F(Cli, InfoNamesABitmapOfAnotherSizeByItsSize) {
    const auto bitmap = [](std::int32_t width, std::int32_t height, std::size_t size) {
        Bytes bytes(size, 0);
        bytes[0] = 'B';
        bytes[1] = 'M';
        fixture::setLe32(bytes, 10, 1078);
        fixture::setLe32(bytes, 14, 40);
        fixture::setLe32(bytes, 18, static_cast<std::uint32_t>(width));
        fixture::setLe32(bytes, 22, static_cast<std::uint32_t>(height));
        fixture::setLe16(bytes, 26, 1);
        fixture::setLe16(bytes, 28, 8);
        return bytes;
    };
    const std::string small = m_folder.write("small.bmp", bitmap(128, 128, 1078 + 128 * 128));
    const std::string flipped = m_folder.write("flipped.bmp", bitmap(128, -96, 1078 + 128 * 96));
    const std::string longer = m_folder.write("longer.bmp", bitmap(256, 488, 130000));
    const CliRun run = cli({"info", small, flipped, longer});
    EXPECT_EQ(run.status, 1);
    const std::string sheetpal = "sheetpal-cli: ";
    EXPECT_NE(run.err.find(sheetpal + small +
                           ": not a 256 × 488 8-bit sheet: a 128 × 128 picture, not a 256 × 488 "
                           "sheet"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(flipped + ": not a 256 × 488 8-bit sheet: a 128 × 96 picture"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(longer + ": not a 256 × 488 8-bit sheet: 130000 bytes long, not 126006"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("17462"), std::string::npos) << run.err;
}

TEST_F(Cli, SampleWritesASheetThatEveryEditVisiblyChanges) {
    const std::string path = m_folder.file("sample.bmp");
    ASSERT_EQ(cli({"sample", path}).status, 0);
    const Bytes bytes = fixture::readBytes(path);
    ASSERT_EQ(bytes.size(), 126006u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 1078);
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 256);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 488);
    EXPECT_EQ(bytes[28], 8);
    // Sixteen different palettes.
    for (int p = 0; p < 16; ++p) {
        for (int q = p + 1; q < 16; ++q) {
            EXPECT_FALSE(std::equal(bytes.begin() + 54 + 64 * p, bytes.begin() + 118 + 64 * p,
                                    bytes.begin() + 54 + 64 * q))
                << p << " " << q;
        }
    }
    // The old-layout portrait block is on palette 1, as a raw sheet's, with several colours;
    // sprites use palette 1 too.
    std::set<int> portraitColours, spriteColours;
    for (int k = 0; k < 1536; ++k) {
        const std::uint8_t b = bytes[1078 + 256 * 200 + 256 * (k / 48) + 80 + k % 48];
        EXPECT_EQ(b >> 4, 0);
        portraitColours.insert(b & 15);
    }
    for (std::size_t i = 1078 + 256 * 232; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i] >> 4, 0);
        spriteColours.insert(bytes[i] & 15);
    }
    EXPECT_GE(portraitColours.size(), 6u);
    EXPECT_GE(spriteColours.size(), 10u);
    EXPECT_EQ(cli({"palettes", "4", path}).status, 0);
    EXPECT_NE(fixture::readBytes(path), bytes);
}

TEST_F(Cli, TheProgramExitsWithTheRightStatus) {
    const std::string good = m_folder.write("good.bmp", fixture::makeSheet());
    const std::string bad = m_folder.file("missing.bmp");
    EXPECT_EQ(binary("convert-new " + quoted(good)).status, 0);
    const CliRun failed = binary("convert-new " + quoted(good) + " " + quoted(bad));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "sheetpal-cli: " + bad +
                              ": cannot open for reading and writing: No such file or directory\n");
    EXPECT_EQ(binary("palettes 12 " + quoted(good)).status, 2);
    EXPECT_EQ(binary("--version").status, 0);
}

TEST_F(Cli, AnUnknownOrMissingCommandIsNamedAndTheCommandsAreListed) {
    const struct {
        std::vector<std::string> args;
        const char* first;
    } cases[] = {{{"bogus", "hero.bmp"}, "sheetpal-cli: unknown command 'bogus'\n"},
                 {{}, "sheetpal-cli: a command is required\n"}};
    for (const auto& [args, first] : cases) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(std::string(first) + "Usage: sheetpal-cli COMMAND", 0), 0u)
            << run.err;
        for (const char* command :
             {"palettes", "null-palette", "copy-palette", "convert-new", "revert-old", "info",
              "export-palette", "import-palette", "release", "variants", "demo", "sample",
              "shift-palette", "ramp", "swap-palettes"}) {
            EXPECT_NE(run.err.find(std::string("  ") + command + "\n"), std::string::npos)
                << command;
        }
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(binary("bogus").status, 2);
    EXPECT_EQ(binary("").status, 2);
}

// Each command given its files as paths rooted at '/': on Windows such a path names the current
// drive, and an argument that starts with '/' must never be taken for an option.
TEST_F(Cli, EveryCommandTakesAPathThatStartsWithASlash) {
    // Below the current folder, so that on Windows the path is on the current drive.
    const fixture::TempFolder here(fixture::currentFolder());
    // With forward slashes, so that every path starts with '/' on Windows too.
    std::string folder = fixture::rootedPath(here.path());
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const auto at = [&](const std::string& name) { return folder + "/" + name; };
    const auto fresh = [&] { here.write("hero.bmp", fixture::makeSheet()); };
    for (const char* sub : {"raw demo", "raw", "release"}) {
        std::filesystem::create_directory(here.file(sub));
    }
    here.write("raw demo/hero.bmp", fixture::makeSheet());
    here.write("raw/hero.bmp", fixture::makeSheet());
    const std::vector<std::vector<std::string>> lines = {
        {"sample", at("new.bmp")},
        {"info", at("hero.bmp")},
        {"palettes", "3", at("hero.bmp")},
        {"null-palette", at("hero.bmp")},
        {"copy-palette", "3", "8", at("hero.bmp")},
        {"convert-new", at("hero.bmp")},
        {"revert-old", at("hero.bmp")},
        {"export-palette", at("hero.bmp"), "3", at("p3.gpl")},
        {"import-palette", at("hero.bmp"), "9", at("p3.gpl")},
        {"shift-palette", "1", "2", "--hue", "30", at("hero.bmp")},
        {"ramp", "3", "0", "7", at("hero.bmp")},
        {"swap-palettes", "1", "9", at("hero.bmp")},
        {"demo", "--work-folder", folder, "--from", at("hero.bmp")},
        {"release", "--work-folder", folder},
    };
    for (const auto& line : lines) {
        fresh();
        const CliRun run = cli(line);
        EXPECT_EQ(run.status, 0) << line.front() << ": " << run.err;
    }
    // variants exits 1 when a pair looks alike, which the fixture's palettes may do.
    fresh();
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"variants", at("hero.bmp")},
          {"release", "--dry-run", "--work-folder", folder}}) {
        const CliRun run = cli(line);
        EXPECT_EQ(run.err, "") << line.front();
        EXPECT_NE(run.out.find(fixture::shownPath(folder + "/")), std::string::npos)
            << line.front() << ": " << run.out;
    }
    EXPECT_EQ(fixture::readBytes(here.file("new.bmp")).size(), 126006u);
    EXPECT_TRUE(fixture::fileExists(here.file("demosprite.bmp")));
    EXPECT_FALSE(here.entries("release").empty());
    // And through the real program, as the shell hands it the argument.
    fresh();
    EXPECT_EQ(binary("palettes 3 " + quoted(at("hero.bmp"))).status, 0);
}

#ifndef _WIN32
// Runs the real binary through the shell with its address space limited to `kib` KiB, and
// returns its exit status and its stderr.
CliRun binaryWithin(long kib, const std::string& args) {
    const std::string command = "ulimit -v " + std::to_string(kib) + " && exec " +
                                std::string(SHEETPAL_CLI) + " " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string err;
    char chunk[256];
    while (pipe != nullptr && fgets(chunk, sizeof chunk, pipe) != nullptr) {
        err += chunk;
    }
    const int raw = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", err};
}

// The sanitizers reserve terabytes of address space for their shadow memory, so no limit that
// the edit itself would feel lets a sanitized program start.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
#endif

TEST_F(Cli, ASheetThereIsNoMemoryToReadIsNamedAndLeftAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's address space that a shell can set";
#else
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit under any small limit";
    }
    const Bytes sheet = fixture::makeSheet();
    const std::string path = m_folder.write("hero.bmp", sheet);
    const std::string args = "palettes 3 " + quoted(path);
    const auto runWithin = [&](long kib) {
        fixture::writeBytes(path, sheet);
        return binaryWithin(kib, args);
    };
    // The least address space the edit of one sheet needs, to the page, found by halving: the
    // program starts in far less than the upper bound and cannot start in none.
    constexpr long kPageKiB = 4;
    long fails = 0;
    long succeeds = 256 * 1024;
    ASSERT_EQ(runWithin(succeeds).status, 0) << runWithin(succeeds).err;
    while (succeeds - fails > kPageKiB) {
        const long mid = (fails + succeeds) / 2;
        (runWithin(mid).status == 0 ? succeeds : fails) = mid;
    }
    // 64 KiB short of that, half the 128 KiB buffer a sheet is read into: the program runs, and
    // it is the sheet's read that cannot get its memory.
    constexpr long kShortKiB = 64;
    const CliRun run = runWithin(succeeds - kShortKiB);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "sheetpal-cli: " + path + ": not enough memory to read it\n");
    EXPECT_EQ(fixture::readBytes(path), sheet);
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
#endif
}

TEST(CliFailures, AnyExceptionIsReportedOnStderrAndFailsTheRun) {
    std::ostringstream out, err;
    cli::CliContext context{sheet::WorkingState{}, out, err};
    context.reportException(std::make_exception_ptr(std::runtime_error("out of luck")));
    EXPECT_EQ(err.str(), "sheetpal-cli: out of luck\n");
    EXPECT_EQ(context.status, 1);
    context.reportException(std::make_exception_ptr(42));
    EXPECT_EQ(err.str(),
              "sheetpal-cli: out of luck\nsheetpal-cli: an unknown error stopped the command\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(Cli, HelpListsEveryCommand) {
    const CliRun run = cli({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* command : {"palettes", "null-palette", "copy-palette", "convert-new",
                                "revert-old", "info", "sample", "variants"}) {
        EXPECT_NE(run.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    }
}

}  // namespace
