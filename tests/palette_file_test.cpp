/*
 * Tests the palette commands against real sheet files in a temporary folder: export to and import
 * from each palette format, files as other editors write them, refusals, setting one colour,
 * naming a path for a chosen format, and the command-line front end. The PaletteFiles fixture
 * writes a sheet to disk and points a WorkingState at it. Each test then calls the sheet functions
 * or the command line and compares the file's bytes with expected bytes built by hand from the
 * layout's offsets. Refusals are checked three ways: the message, the sheet's bytes left
 * unchanged, and no extra file left in the folder.
 */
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

#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/rgb.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/cli_run.h"
#include "tests/palette_fixture.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Expectations below use the layout's numbers directly, not the code's constants.
constexpr std::size_t kTable = 54;

using fixture::actFile;
using fixture::entryAt;
using fixture::gimpFile;
using fixture::jascFile;
using fixture::rgbLine;
using fixture::textBytes;

class PaletteFiles : public testing::Test {
protected:
    // Each command reads the sheet from SheetPath. Calling load again overwrites the same file, so
    // one test can run several sheets in turn.
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_sheetPath, bytes);
        m_state.SheetPath = m_sheetPath;
    }
    // Reads the file afresh, so it shows what a command actually wrote, not anything held in
    // memory.
    Bytes onDisk() const { return fixture::readBytes(m_sheetPath); }

    // Every byte that importing the fixture colours into palette index p may change, with the
    // value it must get: blue, green and red of the sixteen entries; reserved bytes kept.
    static Bytes withFixtureColours(Bytes bytes, int p) {
        return fixture::withPaletteColours(std::move(bytes), p, fixture::eightBit(16));
    }

    // Declared before m_sheetPath on purpose: members initialise in declaration order, so the
    // folder exists when m_sheetPath calls file().
    fixture::TempFolder m_folder;
    std::string m_sheetPath = m_folder.file("hero.bmp");
    // A fresh state for each test, so a failure planted with Files.failStep cannot reach another
    // test.
    sheet::WorkingState m_state;
};

// --- Export and import round trips -------------------------------------------------------------

struct RoundTrip {
    // The case name that PrintTo gives gtest. The file's extension alone picks the format being
    // exercised.
    std::string name;
    std::string file;
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class PaletteRoundTrip : public PaletteFiles, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PaletteRoundTrip, ExportThenImportCopiesTheColoursAndKeepsReservedBytes) {
    const Bytes source = fixture::makeSheet();
    load(source);
    const std::string file = m_folder.file(GetParam().file);
    // Palette index 2 is entries 32-47, which is where `from` in the loop below reads.
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(2), file);
    EXPECT_EQ(onDisk(), source) << "export must not change the sheet";

    // Into a sheet whose colour table is all 0xEE, palette index 9.
    Bytes target = fixture::makeUniformSheet(0x11);
    std::fill(target.begin() + kTable, target.begin() + kTable + 1024, 0xEE);
    load(target);
    sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(9), file);

    // Only the first three bytes of entries 144-159 may change; the fourth keeps 0xEE. For
    // example, m = 0 copies source entry 32's blue, green and red into entry 144.
    Bytes expected = target;
    for (int m = 0; m < 16; ++m) {
        const int from = 32 + m;
        for (int b = 0; b < 3; ++b) {
            expected[entryAt(16 * 9 + m) + b] = source[entryAt(from) + b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

// The last two cases check that extension matching ignores letter case.
INSTANTIATE_TEST_SUITE_P(, PaletteRoundTrip,
                         testing::Values(RoundTrip{"Jasc", "p.pal"}, RoundTrip{"Gimp", "p.gpl"},
                                         RoundTrip{"Act", "p.act"}, RoundTrip{"Riff", "p.riff.pal"},
                                         RoundTrip{"PaintNet", "p.txt"}, RoundTrip{"Hex", "p.hex"},
                                         RoundTrip{"UpperCaseExtension", "P.GPL"},
                                         RoundTrip{"MixedCaseExtension", "p.AcT"}),
                         fixture::CaseName());

// The exported bytes, written out here the way each format is defined.
TEST_F(PaletteFiles, ExportWritesEachFormatExactly) {
    // Worked numbers for m = 0 (entry 16): red 208, green 112, blue 16. For m = 15 (entry 31): red
    // 403 mod 256 = 147, green 217, blue 31.
    load(fixture::makeSheet());
    // Palette index 1 of makeSheet: entry e = 16 + m has blue e, green 7e, red 13e (mod 256).
    auto r = [](int m) { return (13 * (16 + m)) % 256; };
    auto g = [](int m) { return (7 * (16 + m)) % 256; };
    auto b = [](int m) { return (16 + m) % 256; };

    // Jasc is a header, a version, then the count, with every line ending in CRLF.
    std::string jasc = "JASC-PAL\r\n0100\r\n16\r\n";
    // Palette index 1 appears in the name as "hero palette 2", after the sheet's file name.
    std::string gimp = "GIMP Palette\nName: hero palette 2\nColumns: 16\n#\n";
    std::string paintNet =
        "; paint.net Palette File\r\n; hero palette 2\r\n; Colours are AARRGGBB, one a line\r\n";
    std::string hex;
    // An ACT file is 256 red-green-blue triples (768 bytes) plus a 4-byte trailer. Entries after
    // the sixteenth stay zero.
    Bytes act(772, 0);
    for (int m = 0; m < 16; ++m) {
        jasc +=
            std::to_string(r(m)) + " " + std::to_string(g(m)) + " " + std::to_string(b(m)) + "\r\n";
        char line[64];
        // The colours are named 0-15, as the window numbers them.
        std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %d\n", r(m), g(m), b(m), m);
        gimp += line;
        // paint.net lines are alpha FF, then red, green and blue in upper-case hex.
        std::snprintf(line, sizeof line, "FF%02X%02X%02X\r\n", r(m), g(m), b(m));
        paintNet += line;
        // The hex format is red, green and blue in lower-case hex, without alpha.
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", r(m), g(m), b(m));
        hex += line;
        act[3 * static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(r(m));
        act[3 * static_cast<std::size_t>(m) + 1] = static_cast<std::uint8_t>(g(m));
        act[3 * static_cast<std::size_t>(m) + 2] = static_cast<std::uint8_t>(b(m));
    }
    // The trailer holds the colour count 16 as big-endian 0x0010, followed by two 0xFF bytes.
    act[768] = 0x00;
    act[769] = 0x10;
    act[770] = 0xFF;
    act[771] = 0xFF;

    // The same palette goes out five times; only the extension changes the format.
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(1), m_folder.file("out.pal"));
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(1), m_folder.file("out.gpl"));
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(1), m_folder.file("out.act"));
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(1), m_folder.file("out.txt"));
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(1), m_folder.file("out.hex"));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.pal")), textBytes(jasc));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.gpl")), textBytes(gimp));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.act")), act);
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.txt")), textBytes(paintNet));
    EXPECT_EQ(fixture::readBytes(m_folder.file("out.hex")), textBytes(hex));
}

// --- Files as other editors write them ---------------------------------------------------------

struct ThirdParty {
    std::string name;
    std::string file;
    Bytes bytes;
    friend void PrintTo(const ThirdParty& c, std::ostream* os) { *os << c.name; }
};

class ThirdPartyPalette : public PaletteFiles, public testing::WithParamInterface<ThirdParty> {};

// Every file holds at least sixteen colours, so palette index 4 gets exactly the fixture's first
// sixteen.
TEST_P(ThirdPartyPalette, ImportsTheFirstSixteenColours) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(4), file);
    EXPECT_EQ(onDisk(), withFixtureColours(before, 4));
}

// Gimp text with CRLF endings, a blank line and a comment before Columns, and comment, blank and
// tab-only lines before the sixth colour. Its 20 colour lines are indented, tab-separated and
// followed by names. The import must skip every line that is not a colour and still take the first
// sixteen.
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
                                   // A UTF-8 byte order mark before the Jasc text, and one more
                                   // newline after it.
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

// Every refused palette file, of every format: the message names the file and says why, and
// nothing is written.
class RefusedPalette : public PaletteFiles,
                       public testing::WithParamInterface<fixture::PaletteRefusal> {};

TEST_P(RefusedPalette, IsRefusedWithItsReasonAndTheSheetIsLeftAlone) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    try {
        // The import is expected to throw a SheetError, so reaching FAIL means it accepted a bad
        // file.
        sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(0), file);
        FAIL() << "no refusal";
    } catch (const sheet::SheetError& e) {
        const std::string message = e.what();
        // rfind with position 0 matches only at the start, so the message must begin with the
        // palette file's path and ": ".
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
    }
    EXPECT_EQ(onDisk(), before);
    // The folder must hold just the palette file and the sheet, with no temporary file left beside
    // them. The expected list is sorted to match the order of entries().
    std::vector<std::string> expected{GetParam().file, "hero.bmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_folder.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(, RefusedPalette, testing::ValuesIn(fixture::paletteRefusals()),
                         fixture::CaseName());

TEST_F(PaletteFiles, ImportIntoAFileThatIsNoSheetWritesNothing) {
    Bytes notSheet = fixture::makeSheet();
    // Cut to 5000 bytes, the file is no sheet, and the import must refuse it before writing.
    notSheet.resize(5000);
    load(notSheet);
    const std::string file = m_folder.file("a.act");
    fixture::writeBytes(file, actFile(16, true));
    EXPECT_THROW(sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(0), file),
                 sheet::SheetError);
    EXPECT_EQ(onDisk(), notSheet);
}

TEST_F(PaletteFiles, ExportRefusalsWriteNothing) {
    load(fixture::makeSheet());
    // A .png extension names no palette kind, so the export is refused.
    EXPECT_THROW(
        sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(0), m_folder.file("out.png")),
        sheet::SheetError);

    Bytes notSheet = fixture::makeSheet();
    // With its first byte changed to 'X', the file is no longer read as a sheet.
    notSheet[0] = 'X';
    load(notSheet);
    EXPECT_THROW(
        sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(0), m_folder.file("out.pal")),
        sheet::SheetError);
    // Neither refused export created its output file.
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

TEST_F(PaletteFiles, AFileLongerThanASheetIsRefusedByEveryColourCommand) {
    // A whole sheet followed by more bytes: what a read up to a sheet's length sees is a sheet.
    Bytes longer = fixture::makeSheet();
    longer.resize(200000, 0x44);
    const std::string act = m_folder.file("in.act");
    fixture::writeBytes(act, actFile(16, true));
    // Each of the three commands must check the sheet's full length, not just read the part it
    // needs.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"export",
         [&] {
             sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(0),
                                  m_folder.file("out.pal"));
         }},
        {"import", [&] { sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(0), act); }},
        {"set entry",
         [&] {
             sheet::SetEntryColour(m_state, 3, sheet::Rgb{1, 2, 3});
         }},
    };
    for (const auto& [name, run] : commands) {
        // The longer file is written again before each command, so one command's write could not
        // hide from the next.
        load(longer);
        try {
            run();
            ADD_FAILURE() << name << " took a 200000-byte file";
        } catch (const sheet::SheetError& e) {
            // 126006 is 54 header bytes, plus a 1024-byte colour table, plus 256 × 488 = 124928
            // pixel bytes.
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
        sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(0), m_folder.file("out.gpl"));
        FAIL() << "the write did not fail";
    } catch (const sheet::SheetError& e) {
        // The message has to name the failed write, not some earlier step.
        EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
    }
    // The temporary file made in step 5 is gone after the failure, and out.gpl never appears.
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
    // Counts reload calls: one set must reload the window's view exactly once.
    m_state.ReloadSheetView = [&] { ++reloads; };
    const int e = GetParam().entry;
    // Rgb is given red, green, blue; the sheet stores them blue, green, red, as the checks below
    // show.
    sheet::SetEntryColour(m_state, e, sheet::Rgb{0x3A, 0x7F, 0xC2});

    const Bytes after = onDisk();
    const std::size_t at = entryAt(e);
    // Only the three colour bytes of entry e differ; nothing else in the file moves.
    EXPECT_EQ(fixture::differingOffsets(before, after),
              (std::vector<std::size_t>{at, at + 1, at + 2}));
    EXPECT_EQ(after[at], 0xC2);      // blue
    EXPECT_EQ(after[at + 1], 0x7F);  // green
    EXPECT_EQ(after[at + 2], 0x3A);  // red
    EXPECT_EQ(after[at + 3], 0xEE);  // reserved kept
    EXPECT_EQ(reloads, 1);
}

// The cases are the first and last entries of the table and entry 38, which lies inside palette
// index 2.
INSTANTIATE_TEST_SUITE_P(, SetEntry,
                         testing::Values(EntryCase{"First", 0}, EntryCase{"Palette3Colour7", 38},
                                         EntryCase{"Last", 255}),
                         fixture::CaseName());

TEST_F(PaletteFiles, SetEntryWithNoSheetLoadedIsRefused) {
    // No load has set SheetPath, so there is no sheet to change.
    EXPECT_THROW(sheet::SetEntryColour(m_state, 0, sheet::Rgb{1, 2, 3}), sheet::SheetError);
}

// --- A name for the kind chosen --------------------------------------------------------------

struct NameForKind {
    std::string name;
    std::string path;
    sheet::PaletteFormat format;
    std::string named;
    friend void PrintTo(const NameForKind& c, std::ostream* os) { *os << c.name; }
};

class PaletteNameForKind : public testing::TestWithParam<NameForKind> {};

// The kind chosen in a file dialog decides the format; the name's extension follows it.
TEST_P(PaletteNameForKind, TakesTheExtensionOfTheKindChosen) {
    const NameForKind& c = GetParam();
    // The new name must also map back to the same format, so the pair reads consistently both
    // ways.
    EXPECT_EQ(sheet::pathForFormat(c.path, c.format), c.named);
    EXPECT_EQ(sheet::paletteFormatOf(c.named), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    , PaletteNameForKind,
    testing::Values(
        NameForKind{"JascNameAsRiff", "mod/hero palette 3.pal", sheet::PaletteFormat::Riff,
                    "mod/hero palette 3.riff.pal"},
        NameForKind{"RiffNameAsJasc", "hero palette 3.riff.pal", sheet::PaletteFormat::Jasc,
                    "hero palette 3.pal"},
        NameForKind{"GimpNameAsHex", "p.gpl", sheet::PaletteFormat::Hex, "p.hex"},
        NameForKind{"NoPaletteExtension", "p.bmp", sheet::PaletteFormat::Act, "p.bmp.act"},
        NameForKind{"FolderWithAnExtension", "dir.gpl/p", sheet::PaletteFormat::Gimp,
                    "dir.gpl/p.gpl"},
        NameForKind{"CapitalsOfTheKindKept", "P.RIFF.PAL", sheet::PaletteFormat::Riff,
                    "P.RIFF.PAL"},
        NameForKind{"CapitalsOfAnotherKind", "P.TXT", sheet::PaletteFormat::Jasc, "P.pal"}),
    fixture::CaseName());

// --- Command line ------------------------------------------------------------------------------

TEST_F(PaletteFiles, CommandLineExportsAndImportsByPaletteNumber) {
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file("p.act");
    // The command line counts palettes from 1: "16" is palette index 15, entries 240-255, and "1"
    // is palette index 0, entries 0-15.
    ASSERT_EQ(fixture::cli({"export-palette", m_sheetPath, "16", file}).status, 0);
    ASSERT_EQ(fixture::cli({"import-palette", m_sheetPath, "1", file}).status, 0);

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
    // Each case is a usage error that must exit 2. Palette 0 and 17 fall outside 1-16, "x" is not
    // a number, one case lacks the file, and --at 16 or -1 falls outside 0-15.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export-palette", m_sheetPath, "0", m_folder.file("q.pal")},
             {"export-palette", m_sheetPath, "17", m_folder.file("q.pal")},
             {"import-palette", m_sheetPath, "x", file},
             {"import-palette", m_sheetPath, "3"},
             {"import-palette", "--at", "16", m_sheetPath, "3", file},
             {"import-palette", "--at", "-1", m_sheetPath, "3", file}}) {
        // Every case has at least four arguments, so args[3] exists.
        EXPECT_EQ(fixture::cli(args).status, 2) << args[0] << " " << args[2] << " " << args[3];
    }
    EXPECT_EQ(onDisk(), source);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp", "p.pal"}));
}

TEST_F(PaletteFiles, CommandLineRefusalExits1WithTheReason) {
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file("p.pal");
    Bytes jasc = jascFile(16, "\r\n");
    // "JASC-PAL\r\n" is 10 bytes and "0100\r\n" is 6, so offset 16 is the '1' of the count.
    jasc[16] = '9';  // the count 16 made 96
    fixture::writeBytes(file, jasc);
    const fixture::CliRun run = fixture::cli({"import-palette", m_sheetPath, "2", file});
    EXPECT_EQ(run.status, 1);
    // A refusal exits 1, printing the program name, the file and the reason on standard error.
    EXPECT_EQ(run.err, "sheetpal-cli: " + file +
                           ": line 3 says it holds 96 colours but 16 follow; make the count 16, or "
                           "export the palette again\n");
    EXPECT_EQ(onDisk(), source);
}

// The import's report on the command line says how many colours it took and which it kept.
// `at` is the colour given with --at, none for 0.
struct ImportReport {
    std::string name;
    std::string file;
    Bytes bytes;
    // How many colours land in the palette, which can be fewer than the file holds.
    int taken;
    std::string report;
    int at = 0;
    friend void PrintTo(const ImportReport& c, std::ostream* os) { *os << c.name; }
};

class CommandLineImport : public PaletteFiles, public testing::WithParamInterface<ImportReport> {};

TEST_P(CommandLineImport, SaysHowManyColoursItTook) {
    const ImportReport& report = GetParam();
    const Bytes source = fixture::makeSheet();
    fixture::writeBytes(m_sheetPath, source);
    const std::string file = m_folder.file(report.file);
    fixture::writeBytes(file, report.bytes);
    // Palette 3 is palette index 2, entries 32-47.
    std::vector<std::string> args{"import-palette", m_sheetPath, "3", file};
    if (report.at != 0) {
        // --at goes right after the command name, before the sheet path.
        args.insert(args.begin() + 1, {"--at", std::to_string(report.at)});
    }
    std::ostringstream out, err;
    ASSERT_EQ(cli::runCli(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              m_sheetPath + ": palette 3 read from " + file + ": " + report.report + "\n");
    // The file's colours 0 on go to colours `at` on of palette 3 (entries 32-47), blue, green,
    // red.
    Bytes expected = source;
    // Indexing 2 - b turns each fixture colour's red, green, blue into the sheet's blue, green,
    // red order.
    const fixture::Colours colours = fixture::eightBit(report.taken);
    for (int m = 0; m < report.taken; ++m) {
        const std::size_t at = entryAt(32 + report.at + m);
        for (int b = 0; b < 3; ++b) {
            expected[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
                colours[static_cast<std::size_t>(m)][static_cast<std::size_t>(2 - b)]);
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

// The room in the palette is 16 - at. A 256-colour file gives 16 colours, 16 colours at 1 give 15,
// and 2 colours at 15 give 1.
INSTANTIATE_TEST_SUITE_P(
    , CommandLineImport,
    testing::Values(
        ImportReport{"Sixteen", "p.pal", jascFile(16, "\r\n"), 16, "16 colours"},
        ImportReport{"Eight", "p.hex", fixture::hexFile(8), 8,
                     "8 colours, into colours 0-7; colours 8-15 kept"},
        ImportReport{"Fifteen", "p.txt", fixture::paintNetFile(15), 15,
                     "15 colours, into colours 0-14; colour 15 kept"},
        ImportReport{"One", "p.gpl", gimpFile(1), 1, "1 colour, into colour 0; colours 1-15 kept"},
        ImportReport{"TwoHundredAndFiftySix", "p.pal", jascFile(256, "\r\n"), 16,
                     "the first 16 of its 256 colours"},
        // --at 1 keeps the background, colour 0.
        ImportReport{"ThreeAtOne", "p.hex", fixture::hexFile(3), 3,
                     "3 colours, into colours 1-3; colour 0 and colours 4-15 kept", 1},
        ImportReport{"FifteenAtOne", "p.txt", fixture::paintNetFile(15), 15,
                     "15 colours, into colours 1-15; colour 0 kept", 1},
        ImportReport{"SixteenAtOne", "p.pal", jascFile(16, "\r\n"), 15,
                     "the first 15 of its 16 colours, into colours 1-15; colour 0 kept", 1},
        ImportReport{"OneAtFifteen", "p.gpl", gimpFile(1), 1,
                     "1 colour, into colour 15; colours 0-14 kept", 15},
        ImportReport{"TwoAtFifteen", "p.gpl", gimpFile(2), 1,
                     "the first of its 2 colours, into colour 15; colours 0-14 kept", 15}),
    fixture::CaseName());

// Files around the first read's 4096 bytes and at the largest length read; every one is read
// whole.
TEST_F(PaletteFiles, FilesOfEveryLengthUpToAMebibyteAreReadWhole) {
    // Sizes just below, at and above 4096, one well past it, and 1 << 20 = 1048576 bytes.
    for (const std::size_t size : {std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                                   std::size_t{9000}, std::size_t{1} << 20}) {
        const Bytes before = fixture::makeSheet();
        load(before);
        // Blank lines after the signature and the colours last, so that a read that stops
        // short of the file's end misses colours.
        const Bytes gimp = gimpFile(16);
        const std::size_t signature = std::string("GIMP Palette\n").size();
        Bytes bytes(gimp.begin(), gimp.begin() + static_cast<std::ptrdiff_t>(signature));
        // Newlines pad the file to exactly `size`, keeping the signature first and all sixteen
        // colours at the very end.
        bytes.resize(size - (gimp.size() - signature), '\n');
        bytes.insert(bytes.end(), gimp.begin() + static_cast<std::ptrdiff_t>(signature),
                     gimp.end());
        ASSERT_EQ(bytes.size(), size);
        const std::string file = m_folder.file("long.gpl");
        fixture::writeBytes(file, bytes);
        // The import reports its count, which must be 16 at every length.
        const sheet::PaletteImport import =
            sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(6), file);
        EXPECT_EQ(import.count, 16u) << size;
        EXPECT_EQ(onDisk(), withFixtureColours(before, 6)) << size;
    }
}

}  // namespace
