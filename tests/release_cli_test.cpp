// sheetpal-cli release and demo, run in process and, once, as the installed program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli_run.h"
#include "tests/release_test_folders.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using namespace release_fixture;

using fixture::cli;
using fixture::CliRun;

// The platform shell's command that makes folders, and a path as that shell takes it.
#ifdef _WIN32
const std::string kMakeFolders = "mkdir";
// cmd takes a path in double quotes and POSIX shells in single quotes; only the demo folder, whose
// name has a space, is quoted in the expected hints.
std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}
#else
// With -p, mkdir also makes missing parents and accepts folders that already exist, so one command
// can make all three folders.
const std::string kMakeFolders = "mkdir -p";
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}
#endif

// Puts 9 at byte 0 of both the sprite and the portrait palette. The release takes the sprite
// palette from the demo sheet and the portrait palette from the raw sheet, so (2, 12) gives
// hero_S3 and hero_P5.
Bytes sheetUsing(int sprite, int portrait) {
    return withPaletteByte(withPaletteByte(blankPaletteSheet(), sprite, 0, 9), portrait, 0, 9);
}

TEST(ReleaseCli, PrintsEachWrittenFileAndTheCount) {
    WorkFolder folder;
    fixture::writeBytes(folder.demo("hero.bmp"), sheetUsing(2, 12));
    fixture::writeBytes(folder.raw("hero.bmp"), sheetUsing(2, 12));
    const CliRun run = cli({"release", "--work-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each written path is on a line of its own, sprites before portraits, followed by the count.
    EXPECT_EQ(run.out, folder.release("hero_S3.bmp") + "\n" + folder.release("hero_P5.bmp") +
                           "\n2 files written\n");
    EXPECT_EQ(run.err, "");
}

TEST(ReleaseCli, FailureExitsWith1AndKeepsWhatWasWritten) {
    WorkFolder folder;
    fixture::writeBytes(folder.demo("hero.bmp"), sheetUsing(0, 8));
    const CliRun run = cli({"release", "--work-folder", folder.path()});
    // The raw sheet is missing: hero_S1 from the demo is written first and kept, and the run exits
    // 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, folder.release("hero_S1.bmp") + "\n1 file written\n");
    // rfind at position 0 is a starts-with test: the error must begin with the program name and
    // the raw path.
    EXPECT_EQ(run.err.rfind("sheetpal-cli: " + folder.raw("hero.bmp") + ": ", 0), 0u) << run.err;
    EXPECT_EQ(folder.entries("release"), std::vector<std::string>{"hero_S1.bmp"});
}

// The picture a bitmap of this program's layout shows: the colour of each pixel byte from
// `pixels` on, looked up in the colour table at byte 54, as (red, green, blue).
std::vector<std::uint32_t> shownPicture(const Bytes& file, std::size_t pixels) {
    // Each byte picks a four-byte entry at kTable + 4 * index, stored blue, green, red, and the
    // result packs them as 0xRRGGBB; index 3, for instance, reads the entry at 54 + 12 = 66, with
    // red at 68.
    std::vector<std::uint32_t> picture;
    for (std::size_t i = kPixels; i < kPixels + pixels; ++i) {
        const std::size_t entry = kTable + 4 * std::size_t{file[i]};
        picture.push_back(static_cast<std::uint32_t>(file[entry + 2]) << 16 |
                          static_cast<std::uint32_t>(file[entry + 1]) << 8 | file[entry]);
    }
    return picture;
}

// The sample as both the demo and the raw sheet of a release: eight _S files that show eight
// different pictures, and eight upright portraits that do too, each in colours of its own.
TEST(ReleaseCli, TheSampleReleasesEightDifferentSpritesAndEightDifferentPortraits) {
    WorkFolder folder;
    // The sample command writes a full sheet, used here as both inputs.
    ASSERT_EQ(cli({"sample", folder.demo("hero.bmp")}).status, 0);
    ASSERT_EQ(cli({"sample", folder.raw("hero.bmp")}).status, 0);
    const CliRun run = cli({"release", "--work-folder", folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Eight _S plus eight _P files.
    EXPECT_NE(run.out.find("16 files written\n"), std::string::npos) << run.out;

    for (const char* kind : {"S", "P"}) {
        SCOPED_TRACE(kind);
        const bool portrait = std::string(kind) == "P";
        std::vector<std::vector<std::uint32_t>> pictures;
        for (int n = 1; n <= 8; ++n) {
            const Bytes file = fixture::readBytes(
                folder.release("hero_" + std::string(kind) + std::to_string(n) + ".bmp"));
            ASSERT_EQ(file.size(), portrait ? kPortraitSize : kSheetSize);
            // Every pixel byte after the header and table, whatever the file's size.
            pictures.push_back(shownPicture(file, file.size() - kPixels));
            std::vector<std::uint32_t> colours = pictures.back();
            std::sort(colours.begin(), colours.end());
            // Sorting and unique count the distinct colours; each file needs at least eight.
            EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 8) << n;
        }
        // All 28 pairs of the eight files must show different pictures.
        for (int a = 0; a < 8; ++a) {
            for (int b = a + 1; b < 8; ++b) {
                EXPECT_NE(pictures[a], pictures[b]) << kind << a + 1 << " and " << kind << b + 1;
            }
        }
    }
}

TEST(ReleaseCli, MissingWorkFolderIsAUsageError) {
    fixture::TempFolder folder;
    const CliRun run = cli({"release", "--work-folder", folder.file("nowhere")});
    // A missing work folder exits 2, distinct from the 1 of a failed export.
    EXPECT_EQ(run.status, 2);
}

TEST(ReleaseCli, DryRunListsTheFilesAndWritesNothing) {
    WorkFolder folder;
    fixture::writeBytes(folder.demo("hero.bmp"), sheetUsing(2, 12));
    fixture::writeBytes(folder.raw("hero.bmp"), sheetUsing(2, 12));
    // A ten-byte file where hero_S3 will go: the dry run still lists it, and afterwards it still
    // holds the same ten bytes.
    fixture::writeBytes(folder.release("hero_S3.bmp"), Bytes(10, 0xEE));
    const CliRun run = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, folder.release("hero_S3.bmp") + "\n" + folder.release("hero_P5.bmp") +
                           "\n2 files to write; dry run, nothing written\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.entries("release"), std::vector<std::string>{"hero_S3.bmp"});
    EXPECT_EQ(fixture::readBytes(folder.release("hero_S3.bmp")), Bytes(10, 0xEE));
}

// Every refusal in its place, the export's stop at the first one counted, exit status 1.
TEST(ReleaseCli, DryRunListsEveryRefusal) {
    // No release folder, a.bmp with no raw sheet, and b.bmp complete give two refusals and three
    // files; the real export would write none, since the release folder's refusal comes first.
    WorkFolder folder(false);
    fixture::writeBytes(folder.demo("a.bmp"), sheetUsing(0, 8));
    fixture::writeBytes(folder.demo("b.bmp"), sheetUsing(1, 9));
    fixture::writeBytes(folder.raw("b.bmp"), sheetUsing(1, 9));
    const CliRun run = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(run.status, 1);
    const std::string release = fixture::shownPath(folder.path() + "/release/");
    const std::string expected = "refused: " + release +
                                 ": the release folder is missing; the export writes into it and "
                                 "does not create it (there is no folder " +
                                 release + "; " + kMakeFolders + " " + release + " makes it)\n" +
                                 folder.release("a_S1.bmp") + "\nrefused: " + folder.raw("a.bmp") +
                                 ": ";
    // The output must start with the release folder's refusal, then a_S1, then the raw a.bmp's
    // refusal; the reason after that path is left unchecked, and the tail is matched at the end.
    EXPECT_EQ(run.out.rfind(expected, 0), 0u) << run.out;
    const std::string tail = "\n" + folder.release("b_S2.bmp") + "\n" + folder.release("b_P2.bmp") +
                             "\n3 files to write, 2 refusals: the export stops at the first, after "
                             "0 files; dry run, nothing written\n";
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail) << run.out;
    // Even the dry run's refusals make no folder.
    EXPECT_EQ(folder.entries(""), (std::vector<std::string>{"raw", "raw demo"}));
}

TEST(ReleaseCli, DryRunWithoutADemoFolderSaysSo) {
    WorkFolder folder;
    // With the demo folder gone there is nothing to list, and that alone is no failure: exit 0.
    std::filesystem::remove(folder.demoFolder());
    const CliRun run = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0 files to write (there is no folder " + folder.demoFolder() + "; " +
                           kMakeFolders + " " + quoted(folder.demoFolder()) +
                           " makes it); dry run, nothing written\n");
}

// A folder without any of the export's folders: each is named, with the one command that makes
// them all, and nothing is written.
TEST(ReleaseCli, EveryMissingFolderIsNamedWithTheCommandThatMakesThem) {
    fixture::TempFolder folder;
    const std::string demo = folder.file("raw demo/");
    const std::string raw = folder.file("raw/");
    const std::string release = folder.file("release/");
    const std::string missing = "(there are no folders " + demo + ", " + raw + " and " + release +
                                "; " + kMakeFolders + " " + quoted(demo) + " " + raw + " " +
                                release + " makes them)";
    const CliRun run = cli({"release", "--work-folder", folder.path()});
    // No input folders means nothing to export, so the run still exits 0, with the hint on
    // standard output.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 files written " + missing + "\n");
    const CliRun dry = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(dry.out, "0 files to write " + missing + "; dry run, nothing written\n");
    EXPECT_EQ(folder.entries(""), std::vector<std::string>{});

    // With the demo folder there, the release folder's refusal names raw/ too.
    std::filesystem::create_directory(demo);
    fixture::writeBytes(demo + "hero.bmp", sheetUsing(0, 8));
    const CliRun refused = cli({"release", "--work-folder", folder.path()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("(there are no folders " + raw + " and " + release + "; " +
                               kMakeFolders + " " + raw + " " + release + " makes them)"),
              std::string::npos)
        << refused.err;
}

// A raw sheet moved to the new layout: the dry run lists its _P files as the export cuts them,
// from the old layout's place, and says that they will not show the portrait.
TEST(ReleaseCli, DryRunSaysWhenARawSheetIsInTheNewLayout) {
    WorkFolder folder;
    ASSERT_EQ(cli({"sample", folder.demo("hero.bmp")}).status, 0);
    ASSERT_EQ(cli({"sample", folder.raw("hero.bmp")}).status, 0);
    // Both samples are in the old layout, so the first dry run carries no note.
    const CliRun old = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(old.out.find("new layout"), std::string::npos) << old.out;

    // convert-new rewrites the raw sheet in the new layout; the note then comes after the last _P
    // line, hero_P8, and before the summary.
    ASSERT_EQ(cli({"convert-new", folder.raw("hero.bmp")}).status, 0);
    const CliRun run = cli({"release", "--dry-run", "--work-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string note = folder.raw("hero.bmp") +
                             ": the portrait band is in the new layout: the release cuts _P files "
                             "from the old layout's place, so they will not show the portrait\n";
    EXPECT_NE(run.out.find(folder.release("hero_P8.bmp") + "\n" + note +
                           "16 files to write; dry run, nothing written\n"),
              std::string::npos)
        << run.out;
    // The demo sheet, whose S files carry no portrait, is not named.
    EXPECT_EQ(run.out.find(folder.demo("hero.bmp") + ": the portrait"), std::string::npos);
}

TEST(DemoCli, FromASheetCarriesItsColourTable) {
    fixture::TempFolder folder;
    const Bytes loaded = fixture::makeSheet();
    fixture::writeBytes(folder.file("hero.bmp"), loaded);
    const CliRun run =
        cli({"demo", "--work-folder", folder.path(), "--from", folder.file("hero.bmp")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The sheet's bytes before kPixels, its header and colour table, then zeros up to kSheetSize;
    // the source file is left as it was.
    Bytes expected(loaded.begin(), loaded.begin() + kPixels);
    expected.resize(kSheetSize, 0);
    EXPECT_EQ(fixture::readBytes(folder.file("demosprite.bmp")), expected);
    EXPECT_EQ(fixture::readBytes(folder.file("hero.bmp")), loaded);
}

TEST(DemoCli, FromAFileThatIsNoSheetWritesNothing) {
    Bytes longer = fixture::makeSheet();
    longer.push_back(0);
    // Two files that are not sheets: 2614 bytes of 1, and a valid sheet one byte too long. Each
    // must exit 1, be named in the error and leave no demosprite.bmp.
    for (const Bytes& bytes : {Bytes(2614, 1), longer}) {
        fixture::TempFolder folder;
        fixture::writeBytes(folder.file("other.bmp"), bytes);
        const CliRun run =
            cli({"demo", "--work-folder", folder.path(), "--from", folder.file("other.bmp")});
        EXPECT_EQ(run.status, 1) << bytes.size();
        EXPECT_NE(run.err.find(folder.file("other.bmp") + ": not a 256"), std::string::npos)
            << run.err;
        EXPECT_FALSE(fixture::fileExists(folder.file("demosprite.bmp")));
    }
}

// The program itself, in the work folder and without --work-folder.
TEST(ReleaseCli, ProgramWorksOnTheCurrentFolder) {
    WorkFolder folder;
    fixture::writeBytes(folder.demo("hero.bmp"), sheetUsing(0, 15));
    fixture::writeBytes(folder.raw("hero.bmp"), sheetUsing(0, 15));
#ifdef _WIN32
    // cmd.exe drops the outer pair of quotes of a command that starts with one.
    const std::string command = "\"cd /d \"" + folder.path() + "\" && \"" + SHEETPAL_CLI +
                                "\" release > out.txt && \"" + SHEETPAL_CLI +
                                "\" demo >> out.txt\"";
#else
    // The second command runs only if the first succeeded, so system returns 0 only when both did;
    // with no --work-folder, both work on the folder cd moved into.
    const std::string command = "cd '" + folder.path() + "' && '" + SHEETPAL_CLI +
                                "' release > out.txt && '" + SHEETPAL_CLI + "' demo >> out.txt";
#endif
    ASSERT_EQ(std::system(command.c_str()), 0);
    // sheetUsing(0, 15) gives hero_S1 and hero_P8: sprite palette 0 plus one, and portrait palette
    // 15 minus seven.
    EXPECT_EQ(folder.entries("release"), (std::vector<std::string>{"hero_P8.bmp", "hero_S1.bmp"}));
    EXPECT_EQ(fixture::readBytes(folder.release("hero_P8.bmp")).size(), kPortraitSize);
    EXPECT_EQ(fixture::readBytes(folder.path() + "/demosprite.bmp").size(), kSheetSize);
}

}  // namespace
