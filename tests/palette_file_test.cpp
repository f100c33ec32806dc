#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Expectations below use the layout's numbers directly, not the code's constants.
constexpr std::size_t kTable = 54;

std::size_t entryAt(int entry) {
    return kTable + 4 * static_cast<std::size_t>(entry);
}

// The colours that the third-party fixtures hold: colour i is (16i + 1, 255 - 3i, 7i).
std::uint8_t red(int i) {
    return static_cast<std::uint8_t>(16 * i + 1);
}
std::uint8_t green(int i) {
    return static_cast<std::uint8_t>(255 - 3 * i);
}
std::uint8_t blue(int i) {
    return static_cast<std::uint8_t>(7 * i);
}

std::string rgbLine(int i, const std::string& sep = " ") {
    return std::to_string(red(i)) + sep + std::to_string(green(i)) + sep + std::to_string(blue(i));
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A JASC-PAL file as Paint Shop Pro and most pixel editors write it.
Bytes jascFile(int count, const std::string& end) {
    std::string text = "JASC-PAL" + end + "0100" + end + std::to_string(count) + end;
    for (int i = 0; i < count; ++i) {
        text += rgbLine(i) + end;
    }
    return textBytes(text);
}

// A GIMP palette as GIMP writes it, padded columns and a tab before each name.
Bytes gimpFile(int count) {
    std::string text = "GIMP Palette\nName: Fixture\nColumns: 16\n#\n";
    for (int i = 0; i < count; ++i) {
        std::ostringstream line;
        line.width(3);
        line << int{red(i)} << ' ';
        line.width(3);
        line << int{green(i)} << ' ';
        line.width(3);
        line << int{blue(i)} << "\tUntitled\n";
        text += line.str();
    }
    return textBytes(text);
}

// An Adobe colour table: `count` colours, then zeros; a trailer with `count` unless `trailer` is
// false (the 768-byte form that older programs write).
Bytes actFile(int count, bool trailer, int declared = -1) {
    Bytes bytes(768, 0);
    for (int i = 0; i < count; ++i) {
        bytes[3 * static_cast<std::size_t>(i)] = red(i);
        bytes[3 * static_cast<std::size_t>(i) + 1] = green(i);
        bytes[3 * static_cast<std::size_t>(i) + 2] = blue(i);
    }
    if (trailer) {
        const int n = declared < 0 ? count : declared;
        bytes.push_back(static_cast<std::uint8_t>(n >> 8));
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.push_back(0xFF);
        bytes.push_back(0xFF);
    }
    return bytes;
}

class PaletteFiles : public testing::Test {
protected:
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_sheetPath, bytes);
        m_state.SheetPath = m_sheetPath;
    }
    Bytes onDisk() const { return fixture::readBytes(m_sheetPath); }

    // Every byte that importing the fixture colours into palette index p may change, with the
    // value it must get: blue, green and red of the sixteen entries; reserved bytes kept.
    static Bytes withFixtureColours(Bytes bytes, int p) {
        for (int m = 0; m < 16; ++m) {
            const std::size_t at = entryAt(16 * p + m);
            bytes[at] = blue(m);
            bytes[at + 1] = green(m);
            bytes[at + 2] = red(m);
        }
        return bytes;
    }

    fixture::TempFolder m_folder;
    std::string m_sheetPath = m_folder.file("hero.bmp");
    sheet::WorkingState m_state;
};

// --- Export and import round trips -------------------------------------------------------------

struct RoundTrip {
    std::string name;
    std::string file;
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class PaletteRoundTrip : public PaletteFiles, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PaletteRoundTrip, ExportThenImportCopiesTheColoursAndKeepsReservedBytes) {
    const Bytes source = fixture::makeSheet();
    load(source);
    const std::string file = m_folder.file(GetParam().file);
    sheet::ExportPalette(m_state, 2, file);
    EXPECT_EQ(onDisk(), source) << "export must not change the sheet";

    // Into a sheet whose colour table is all 0xEE, palette index 9.
    Bytes target = fixture::makeUniformSheet(0x11);
    std::fill(target.begin() + kTable, target.begin() + kTable + 1024, 0xEE);
    load(target);
    sheet::ImportPalette(m_state, 9, file);

    Bytes expected = target;
    for (int m = 0; m < 16; ++m) {
        const int from = 32 + m;
        for (int b = 0; b < 3; ++b) {
            expected[entryAt(16 * 9 + m) + b] = source[entryAt(from) + b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

INSTANTIATE_TEST_SUITE_P(, PaletteRoundTrip,
                         testing::Values(RoundTrip{"Jasc", "p.pal"}, RoundTrip{"Gimp", "p.gpl"},
                                         RoundTrip{"Act", "p.act"},
                                         RoundTrip{"UpperCaseExtension", "P.GPL"},
                                         RoundTrip{"MixedCaseExtension", "p.AcT"}),
                         fixture::CaseName());

// The exported bytes, written out here the way each format is defined.
TEST_F(PaletteFiles, ExportWritesEachFormatExactly) {
    load(fixture::makeSheet());
    // Palette index 1 of makeSheet: entry e = 16 + m has blue e, green 7e, red 13e (mod 256).
    auto r = [](int m) { return (13 * (16 + m)) % 256; };
    auto g = [](int m) { return (7 * (16 + m)) % 256; };
    auto b = [](int m) { return (16 + m) % 256; };

    std::string jasc = "JASC-PAL\r\n0100\r\n16\r\n";
    std::string gimp = "GIMP Palette\nName: hero palette 2\nColumns: 16\n#\n";
    Bytes act(772, 0);
    for (int m = 0; m < 16; ++m) {
        jasc +=
            std::to_string(r(m)) + " " + std::to_string(g(m)) + " " + std::to_string(b(m)) + "\r\n";
        char line[64];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %d\n", r(m), g(m), b(m), m + 1);
        gimp += line;
        act[3 * static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(r(m));
        act[3 * static_cast<std::size_t>(m) + 1] = static_cast<std::uint8_t>(g(m));
        act[3 * static_cast<std::size_t>(m) + 2] = static_cast<std::uint8_t>(b(m));
    }
    act[768] = 0x00;
    act[769] = 0x10;
    act[770] = 0xFF;
    act[771] = 0xFF;

    sheet::ExportPalette(m_state, 1, m_folder.file("out.pal"));
    sheet::ExportPalette(m_state, 1, m_folder.file("out.gpl"));
    sheet::ExportPalette(m_state, 1, m_folder.file("out.act"));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.pal")), textBytes(jasc));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.gpl")), textBytes(gimp));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.act")), act);
}

// --- Files as other editors write them ---------------------------------------------------------

struct ThirdParty {
    std::string name;
    std::string file;
    Bytes bytes;
    friend void PrintTo(const ThirdParty& c, std::ostream* os) { *os << c.name; }
};

class ThirdPartyPalette : public PaletteFiles, public testing::WithParamInterface<ThirdParty> {};

TEST_P(ThirdPartyPalette, ImportsTheFirstSixteenColours) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    sheet::ImportPalette(m_state, 4, file);
    EXPECT_EQ(onDisk(), withFixtureColours(before, 4));
}

std::string gimpWithCommentsAndBlankLines() {
    std::string text = "GIMP Palette\r\nName: Hand made\r\n\r\n# exported by a sprite tool\r\n";
    text += "Columns: 8\r\n#\r\n";
    for (int i = 0; i < 20; ++i) {
        if (i == 5) {
            text += "\r\n# second row\r\n\t\r\n";
        }
        text += "  " + rgbLine(i, "\t") + "   dark blue " + std::to_string(i) + "\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    , ThirdPartyPalette,
    testing::Values(ThirdParty{"JascWithCrlf", "a.pal", jascFile(16, "\r\n")},
                    ThirdParty{"JascWithLf", "a.pal", jascFile(16, "\n")},
                    ThirdParty{"JascWith256Colours", "a.pal", jascFile(256, "\r\n")},
                    ThirdParty{"JascWithUtf8MarkAndTrailingBlankLine", "a.PAL",
                               [] {
                                   Bytes b = {0xEF, 0xBB, 0xBF};
                                   const Bytes body = jascFile(16, "\n");
                                   b.insert(b.end(), body.begin(), body.end());
                                   b.push_back('\n');
                                   return b;
                               }()},
                    ThirdParty{"GimpAsGimpWritesIt", "a.gpl", gimpFile(16)},
                    ThirdParty{"GimpWith32Colours", "a.gpl", gimpFile(32)},
                    ThirdParty{"GimpWithCommentsBlankLinesAndNames", "a.gpl",
                               textBytes(gimpWithCommentsAndBlankLines())},
                    ThirdParty{"Act768BytesWithoutTrailer", "a.act", actFile(256, false)},
                    ThirdParty{"ActWithTrailerOf16", "a.act", actFile(16, true)},
                    ThirdParty{"ActWithTrailerOf256", "a.ACT", actFile(256, true)}),
    fixture::CaseName());

// --- Refusals ----------------------------------------------------------------------------------

struct Refusal {
    std::string name;
    std::string file;
    Bytes bytes;
    std::string why;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class RefusedPalette : public PaletteFiles, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPalette, IsRefusedWithItsReasonAndTheSheetIsLeftAlone) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    try {
        sheet::ImportPalette(m_state, 0, file);
        FAIL() << "no refusal";
    } catch (const sheet::SheetError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
    }
    EXPECT_EQ(onDisk(), before);
    std::vector<std::string> expected{GetParam().file, "hero.bmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_folder.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedPalette,
    testing::Values(
        Refusal{"JascCountOf8", "a.pal", jascFile(8, "\r\n"), "holds only 8 colours"},
        Refusal{"JascCountOf16ButFewerLines", "a.pal",
                textBytes("JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n"), "only 1 follow"},
        Refusal{"JascColourOutOfRange", "a.pal",
                [] {
                    std::string text = "JASC-PAL\n0100\n16\n";
                    for (int i = 0; i < 15; ++i) {
                        text += rgbLine(i) + "\n";
                    }
                    return textBytes(text + "256 0 0\n");
                }(),
                "line 19: \"256 0 0\" is not a colour"},
        Refusal{"JascMissingBlue", "a.pal", textBytes("JASC-PAL\n0100\n16\n1 2\n"), "line 4"},
        Refusal{"CutShortRiffPalette", "a.pal",
                textBytes(std::string("RIFF\x10\x00\x00\x00PAL data", 16)), "before its \"data\""},
        Refusal{"EmptyJasc", "a.pal", Bytes{}, "empty"},
        Refusal{"GimpWith15Colours", "a.gpl", gimpFile(15), "holds only 15 colours"},
        Refusal{"GimpGarbageLine", "a.gpl",
                textBytes("GIMP Palette\nName: x\n0 0 0 black\nnot a colour\n"),
                "line 4: \"not a colour\" is not a colour"},
        Refusal{"GimpWithoutSignature", "a.gpl", textBytes("Name: x\nColumns: 16\n0 0 0\n"),
                "not a GIMP palette: it starts with \"Name: x\""},
        Refusal{"BinaryGarbageAsGimp", "a.gpl", Bytes{0x00, 0xFF, 0x10, 0x80, 0x7F},
                "not a GIMP palette"},
        Refusal{"ActOfWrongSize", "a.act", Bytes(100, 0), "100 bytes long"},
        Refusal{"ActTrailerOf8", "a.act", actFile(8, true), "holds only 8 colours"},
        Refusal{"ActTrailerCountTooLarge", "a.act", actFile(16, true, 300), "more than 256"},
        Refusal{"UnknownExtension", "a.txt", jascFile(16, "\r\n"), "unknown kind of palette file"},
        Refusal{"NoExtension", "palette", jascFile(16, "\r\n"), "unknown kind of palette file"}),
    fixture::CaseName());

TEST_F(PaletteFiles, ImportIntoAFileThatIsNoSheetWritesNothing) {
    Bytes notSheet = fixture::makeSheet();
    notSheet.resize(5000);
    load(notSheet);
    const std::string file = m_folder.file("a.act");
    fixture::writeBytes(file, actFile(16, true));
    EXPECT_THROW(sheet::ImportPalette(m_state, 0, file), sheet::SheetError);
    EXPECT_EQ(onDisk(), notSheet);
}

TEST_F(PaletteFiles, ExportRefusalsWriteNothing) {
    load(fixture::makeSheet());
    EXPECT_THROW(sheet::ExportPalette(m_state, 0, m_folder.file("out.png")), sheet::SheetError);

    Bytes notSheet = fixture::makeSheet();
    notSheet[0] = 'X';
    load(notSheet);
    EXPECT_THROW(sheet::ExportPalette(m_state, 0, m_folder.file("out.pal")), sheet::SheetError);
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

TEST_F(PaletteFiles, AFileLongerThanASheetIsRefusedByEveryColourCommand) {
    // A whole sheet followed by more bytes: what a read up to a sheet's length sees is a sheet.
    Bytes longer = fixture::makeSheet();
    longer.resize(200000, 0x44);
    const std::string act = m_folder.file("in.act");
    fixture::writeBytes(act, actFile(16, true));
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"export", [&] { sheet::ExportPalette(m_state, 0, m_folder.file("out.pal")); }},
        {"import", [&] { sheet::ImportPalette(m_state, 0, act); }},
        {"set entry",
         [&] {
             sheet::SetEntryColour(m_state, 3, sheet::Rgb{1, 2, 3});
         }},
    };
    for (const auto& [name, run] : commands) {
        load(longer);
        try {
            run();
            ADD_FAILURE() << name << " took a 200000-byte file";
        } catch (const sheet::SheetError& e) {
            EXPECT_EQ(std::string(e.what()),
                      m_sheetPath + ": not a 256 × 488 8-bit sheet: 200000 bytes long, not 126006")
                << name;
        }
        EXPECT_EQ(onDisk(), longer) << name;
        EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp", "in.act"})) << name;
    }
}

TEST_F(PaletteFiles, AFailedWriteLeavesNoPaletteFileBehind) {
    load(fixture::makeSheet());
    // Open, look up the length of, read and close the sheet; create the temporary file; then its
    // write fails.
    m_state.Files.failStep(6, EIO);
    try {
        sheet::ExportPalette(m_state, 0, m_folder.file("out.gpl"));
        FAIL() << "the write did not fail";
    } catch (const sheet::SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
    }
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

// --- One colour --------------------------------------------------------------------------------

struct EntryCase {
    std::string name;
    int entry;
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

class SetEntry : public PaletteFiles, public testing::WithParamInterface<EntryCase> {};

TEST_P(SetEntry, ChangesExactlyTheBlueGreenAndRedBytes) {
    // A colour table of 0xEE so that every one of the three bytes must change.
    Bytes before = fixture::makeSheet();
    std::fill(before.begin() + kTable, before.begin() + kTable + 1024, 0xEE);
    load(before);
    int reloads = 0;
    m_state.ReloadSheetView = [&] { ++reloads; };
    const int e = GetParam().entry;
    sheet::SetEntryColour(m_state, e, sheet::Rgb{0x3A, 0x7F, 0xC2});

    const Bytes after = onDisk();
    const std::size_t at = entryAt(e);
    EXPECT_EQ(fixture::differingOffsets(before, after),
              (std::vector<std::size_t>{at, at + 1, at + 2}));
    EXPECT_EQ(after[at], 0xC2);      // blue
    EXPECT_EQ(after[at + 1], 0x7F);  // green
    EXPECT_EQ(after[at + 2], 0x3A);  // red
    EXPECT_EQ(after[at + 3], 0xEE);  // reserved kept
    EXPECT_EQ(reloads, 1);
}

INSTANTIATE_TEST_SUITE_P(, SetEntry,
                         testing::Values(EntryCase{"First", 0}, EntryCase{"Palette3Colour7", 38},
                                         EntryCase{"Last", 255}),
                         fixture::CaseName());

TEST_F(PaletteFiles, SetEntryWithNoSheetLoadedIsRefused) {
    EXPECT_THROW(sheet::SetEntryColour(m_state, 0, sheet::Rgb{1, 2, 3}), sheet::SheetError);
}

// --- Command line ------------------------------------------------------------------------------

int cli(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream out, errors;
    const int status = cli::runCli(args, out, errors);
    if (err != nullptr) {
        *err = errors.str();
    }
    return status;
}

TEST_F(PaletteFiles, CommandLineExportsAndImportsByPaletteNumber) {
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file("p.act");
    ASSERT_EQ(cli({"export-palette", m_sheetPath, "16", file}), 0);
    ASSERT_EQ(cli({"import-palette", m_sheetPath, "1", file}), 0);

    Bytes expected = source;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            expected[entryAt(m) + b] = source[entryAt(240 + m) + b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

TEST_F(PaletteFiles, CommandLineUsageErrorsExit2AndTouchNothing) {
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file("p.pal");
    fixture::writeBytes(file, jascFile(16, "\r\n"));
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export-palette", m_sheetPath, "0", m_folder.file("q.pal")},
             {"export-palette", m_sheetPath, "17", m_folder.file("q.pal")},
             {"import-palette", m_sheetPath, "x", file},
             {"import-palette", m_sheetPath, "3"}}) {
        EXPECT_EQ(cli(args), 2) << args[0] << " " << args[2];
    }
    EXPECT_EQ(onDisk(), source);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp", "p.pal"}));
}

TEST_F(PaletteFiles, CommandLineRefusalExits1WithTheReason) {
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file("p.gpl");
    fixture::writeBytes(file, gimpFile(4));
    std::string err;
    EXPECT_EQ(cli({"import-palette", m_sheetPath, "2", file}, &err), 1);
    EXPECT_EQ(err, "sheetpal-cli: " + file + ": holds only 4 colours; a palette needs 16\n");
    EXPECT_EQ(onDisk(), source);
}

}  // namespace
