/*
 * Tests for the release export, which turns each .bmp sheet in "raw demo" and the sheet of the
 * same name in "raw" into files in "release". Each in-use demo palette 0-7 gives a sprite file
 * S1-S8, and each in-use raw palette 8-15 gives a portrait file P1-P8. BuildRelease writes the
 * files and reports each one through a callback. PlanRelease is a dry run that must predict the
 * same outputs and refusals without touching any folder. A parameterised suite checks the order of
 * outputs and where the export fails. Other tests check file bytes, header fields, portrait
 * rotation, missing folders, stale outputs, failures in the middle of a batch, stop requests, and
 * the order of file events recorded through WorkingState::Files.
 */
#include "sheet/release_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/release_test_folders.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using namespace release_fixture;

// The export over `folder`, with the names of the files it wrote, in order.
std::vector<std::string> runExport(sheet::WorkingState& state, const WorkFolder& folder) {
    // The callback gets full paths; only the file name is kept, so cases can be compared without
    // the temporary root.
    std::vector<std::string> written;
    // BuildRelease finds "raw" and "release" under WorkFolder, so this must be set before the
    // call.
    state.WorkFolder = folder.path();
    sheet::BuildRelease(state, folder.demoFolder(), [&](const std::string& path) {
        written.push_back(std::filesystem::path(path).filename().string());
    });
    return written;
}

// A sheet with blank palettes except palettes p, each with a single byte of 1.
Bytes sheetUsing(std::initializer_list<int> palettes) {
    Bytes sheet = blankPaletteSheet();
    for (const int p : palettes) {
        // Byte 5 of palette p set to 1 is enough to put that palette in use; every other palette
        // stays all zero.
        sheet = withPaletteByte(sheet, p, 5, 1);
    }
    return sheet;
}

// A sheet whose palettes first-last have every byte `value`, the rest blank.
Bytes sheetFilled(int first, int last, std::uint8_t value) {
    Bytes sheet = blankPaletteSheet();
    for (int p = first; p <= last; ++p) {
        // Every byte of each chosen palette, including each entry's fourth byte, gets the same
        // value.
        for (std::size_t b = 0; b < kPaletteSize; ++b) {
            sheet[paletteAt(p) + b] = value;
        }
    }
    return sheet;
}

// Palettes whose bytes are a mix of 0 and 255 only.
Bytes sheetOfZeroAnd255() {
    Bytes sheet = blankPaletteSheet();
    // Steps of 3 over 4-byte colour entries land on a different byte of each entry in turn, so the
    // 255s fall in every byte position and not only in one colour channel.
    for (std::size_t at = kTable; at < kPixels; at += 3) {
        sheet[at] = 255;
    }
    return sheet;
}

Bytes shortFile(std::size_t size) {
    // A generated sheet cut to `size` bytes, used to give a demo sheet that fails the size check.
    Bytes sheet = fixture::makeSheet();
    sheet.resize(size);
    return sheet;
}

Bytes longerSheet() {
    Bytes sheet = sheetUsing({0});
    // One byte past kSheetSize (126006), so a file longer than a sheet is refused as well as a
    // short one.
    sheet.resize(126007, 0);
    return sheet;
}

Bytes narrowSheet() {
    Bytes sheet = sheetUsing({0, 8});
    // The BMP width field at offset 18 is set to 255, so the raw sheet fails the 256-wide check
    // while its size and palettes stay valid.
    fixture::setLe32(sheet, 18, 255);
    return sheet;
}

// All sprite names S1-S8 come before all portrait names P1-P8; this is the export order when every
// palette is in use.
std::vector<std::string> allOutputs(const std::string& base, const std::string& ext) {
    std::vector<std::string> names;
    for (const char* mark : {"_S", "_P"}) {
        for (int n = 1; n <= 8; ++n) {
            names.push_back(base + mark + std::to_string(n) + ext);
        }
    }
    return names;
}

struct NamedFile {
    std::string name;
    Bytes bytes;
};

// Fields in the order the aggregate initialisers below give them: name, demos, raws, demoFolders,
// written, error.
struct ExportCase {
    std::string name;
    std::vector<NamedFile> demos;
    std::vector<NamedFile> raws;
    // Folders in "raw demo" named like sheets.
    std::vector<std::string> demoFolders;
    // Output names in the order they are written.
    std::vector<std::string> written;
    // Part of the failure's message; empty when the export succeeds.
    std::string error;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportCases : public testing::TestWithParam<ExportCase> {};

// The demo and raw sheets and the folders of case `c` in `folder`.
void writeCase(const ExportCase& c, const WorkFolder& folder) {
    for (const auto& demo : c.demos) {
        fixture::writeBytes(folder.demo(demo.name), demo.bytes);
    }
    for (const auto& raw : c.raws) {
        fixture::writeBytes(folder.raw(raw.name), raw.bytes);
    }
    for (const auto& sub : c.demoFolders) {
        std::filesystem::create_directory(folder.demo(sub));
    }
}

// For a failing case, the outputs before the failure must still be written and reported, and
// nothing after them.
TEST_P(ExportCases, WritesTheFilesInOrderAndStopsAtAFailure) {
    const ExportCase& c = GetParam();
    WorkFolder folder;
    writeCase(c, folder);

    sheet::WorkingState state;
    std::vector<std::string> written;
    state.WorkFolder = folder.path();
    const auto note = [&](const std::string& path) {
        written.push_back(std::filesystem::path(path).filename().string());
    };
    // An empty error means the export must not throw; any SheetError escaping here fails the test.
    if (c.error.empty()) {
        sheet::BuildRelease(state, folder.demoFolder(), note);
    } else {
        try {
            sheet::BuildRelease(state, folder.demoFolder(), note);
            ADD_FAILURE() << "the export did not fail";
        } catch (const sheet::SheetError& e) {
            // shownPath turns the expected path into the form the export prints in its messages.
            EXPECT_NE(std::string(e.what()).find(fixture::shownPath(c.error)), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(written, c.written);

    // The release folder must hold exactly the reported outputs and no leftover temporary file; it
    // is compared with the sorted copy of the expected names.
    std::vector<std::string> sorted = c.written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(folder.entries("release"), sorted);
}

// The dry run of the same folders: the outputs before its first refusal are the files the
// export writes, that refusal is the export's failure, and nothing is written.
TEST_P(ExportCases, PlanForeseesTheExportAndWritesNothing) {
    const ExportCase& c = GetParam();
    WorkFolder folder;
    writeCase(c, folder);
    // Listings taken before the plan, so the test can show PlanRelease leaves the input folders as
    // they were.
    const std::vector<std::string> demoBefore = folder.entries("raw demo");
    const std::vector<std::string> rawBefore = folder.entries("raw");

    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, folder.demoFolder());
    std::vector<std::string> foreseen;
    // Only the outputs before the first refused step count as what the export would actually
    // write.
    for (std::size_t i = 0; i < plan.outputsBeforeRefusal(); ++i) {
        foreseen.push_back(std::filesystem::path(plan.steps[i].path).filename().string());
    }
    EXPECT_EQ(foreseen, c.written);
    EXPECT_EQ(plan.refused(), !c.error.empty());
    if (plan.refused()) {
        // The step at index outputsBeforeRefusal() is the first refused one, and its refusal text
        // must match the export's error.
        const std::string& refusal = plan.steps[plan.outputsBeforeRefusal()].refusal;
        EXPECT_NE(refusal.find(fixture::shownPath(c.error)), std::string::npos) << refusal;
    }
    EXPECT_TRUE(folder.entries("release").empty());
    EXPECT_EQ(folder.entries("raw demo"), demoBefore);
    EXPECT_EQ(folder.entries("raw"), rawBefore);
}

// All colour-table bytes are zero, so no palette is in use and this sheet gives no output.
const Bytes kBlank = blankPaletteSheet();

// A palette counts as in use when any of its 64 bytes is other than 0 or 255. Zero, 255 and mixes
// of the two give nothing, while a single byte of 1 among 255s gives an output, for example
// palette 3 gives S4 and palette 15 gives P8. The reserved fourth byte of an entry counts too.
// Portrait palettes in the demo sheet and sprite palettes in the raw sheet are never looked at.
INSTANTIATE_TEST_SUITE_P(
    Release, ExportCases,
    testing::Values(
        ExportCase{"AllPalettesZero", {{"hero.bmp", kBlank}}, {{"hero.bmp", kBlank}}, {}, {}, ""},
        ExportCase{"Only255",
                   {{"hero.bmp", sheetFilled(0, 7, 255)}},
                   {{"hero.bmp", sheetFilled(8, 15, 255)}},
                   {},
                   {},
                   ""},
        ExportCase{"OnlyZeroAnd255",
                   {{"hero.bmp", sheetOfZeroAnd255()}},
                   {{"hero.bmp", sheetOfZeroAnd255()}},
                   {},
                   {},
                   ""},
        ExportCase{"OneByteOf1",
                   {{"hero.bmp", withPaletteByte(sheetFilled(0, 15, 255), 3, 63, 1)}},
                   {{"hero.bmp", withPaletteByte(sheetFilled(0, 15, 255), 15, 0, 1)}},
                   {},
                   {"hero_S4.bmp", "hero_P8.bmp"},
                   ""},
        ExportCase{"ReservedByteOnly",
                   {{"hero.bmp", withPaletteByte(kBlank, 0, 3, 0x80)}},
                   {{"hero.bmp", withPaletteByte(kBlank, 8, 63, 0x80)}},
                   {},
                   {"hero_S1.bmp", "hero_P1.bmp"},
                   ""},
        ExportCase{"DemoPortraitAndRawSpritePalettesDoNotCount",
                   {{"hero.bmp", sheetFilled(8, 15, 7)}},
                   {{"hero.bmp", sheetFilled(0, 7, 7)}},
                   {},
                   {},
                   ""},
        ExportCase{"EveryPaletteInUse",
                   {{"hero.bmp", fixture::makeSheet()}},
                   {{"hero.bmp", fixture::makeSheet()}},
                   {},
                   allOutputs("hero", ".bmp"),
                   ""},
        ExportCase{"ExtensionKeepsItsCase",
                   {{"HERO.BMP", sheetUsing({1})}},
                   {{"HERO.BMP", sheetUsing({9})}},
                   {},
                   {"HERO_S2.BMP", "HERO_P2.BMP"},
                   ""},
        ExportCase{"RawSheetFoundWithoutRegardToCase",
                   {{"Hero.Bmp", sheetUsing({0})}},
                   {{"HERO.bmp", sheetUsing({8})}},
                   {},
                   {"Hero_S1.Bmp", "Hero_P1.Bmp"},
                   ""},
        ExportCase{"RawSheetOfExactlyTheNameFirst",
                   {{"a.bmp", sheetUsing({0})}},
                   {{"A.BMP", sheetUsing({9})}, {"a.bmp", sheetUsing({8})}},
                   {},
                   {"a_S1.bmp", "a_P1.bmp"},
                   ""},
        ExportCase{
            "NameOrderWithoutRegardToCaseAndOnlyBmpFiles",
            {{"b.bmp", sheetUsing({0})},
             {"A.bmp", sheetUsing({0})},
             {"C.BMP", sheetUsing({0})},
             {"notes.txt", sheetUsing({0})},
             {"d.bmp.bak", sheetUsing({0})}},
            {{"A.bmp", sheetUsing({8})}, {"b.bmp", sheetUsing({8})}, {"C.BMP", sheetUsing({8})}},
            {"e.bmp"},
            {"A_S1.bmp", "A_P1.bmp", "b_S1.bmp", "b_P1.bmp", "C_S1.BMP", "C_P1.BMP"},
            ""},
        ExportCase{"NoDemoSheets", {{"notes.txt", sheetUsing({0})}}, {}, {"e.bmp"}, {}, ""},
        ExportCase{"DemoSheetWithoutItsRawSheet",
                   {{"a.bmp", sheetUsing({0, 2})}, {"b.bmp", sheetUsing({0})}},
                   {{"b.bmp", sheetUsing({8})}},
                   {},
                   {"a_S1.bmp", "a_S3.bmp"},
                   "/raw/a.bmp"},
        ExportCase{"DemoSheetThatIsNoSheet",
                   {{"a.bmp", shortFile(5000)}, {"b.bmp", sheetUsing({0})}},
                   {{"a.bmp", sheetUsing({8})}, {"b.bmp", sheetUsing({8})}},
                   {},
                   {},
                   "/raw demo/a.bmp: not a 256"},
        ExportCase{"DemoSheetLongerThanASheet",
                   {{"a.bmp", longerSheet()}},
                   {{"a.bmp", sheetUsing({8})}},
                   {},
                   {},
                   "/raw demo/a.bmp: not a 256"},
        ExportCase{"RawSheetThatIsNoSheet",
                   {{"a.bmp", sheetUsing({0})}},
                   {{"a.bmp", narrowSheet()}},
                   {},
                   {"a_S1.bmp"},
                   "/raw/a.bmp: not a 256"}),
    [](const testing::TestParamInfo<ExportCase>& c) { return c.param.name; });

// A raw sheet whose header fields and pixels differ from the demo sheet's, with the image-size
// and colour-count fields that many writers store.
Bytes rawSheet() {
    // Header offsets 34, 38, 42 and the reserved field at 6 get non-zero values. The pixels are
    // flipped and the colour table shifted, so any byte taken from the wrong sheet or left
    // unchanged shows up.
    Bytes raw = fixture::makeSheet();
    fixture::setLe32(raw, 34, 124928);
    fixture::setLe32(raw, 38, 2835);
    fixture::setLe32(raw, 42, 2835);
    fixture::setLe32(raw, 6, 0x01020304);
    for (std::size_t i = kPixels; i < raw.size(); ++i) {
        raw[i] = static_cast<std::uint8_t>(raw[i] ^ 0xA5);
    }
    for (std::size_t i = kTable; i < kPixels; ++i) {
        raw[i] = static_cast<std::uint8_t>(raw[i] + 11);
    }
    return raw;
}

// Sprite file n must match the demo sheet with palette n-1 moved into palette 0. Portrait n must
// match the raw sheet with palette n+7 moved into palette 0.
TEST(Release, EveryFileHoldsTheExpectedBytes) {
    WorkFolder folder;
    const Bytes demo = fixture::makeSheet();
    const Bytes raw = rawSheet();
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), raw);

    sheet::WorkingState state;
    // A loaded sheet path and a reload hook are set so the test can show the export neither
    // changes the path nor calls the hook.
    state.SheetPath = "loaded.bmp";
    bool reloaded = false;
    state.ReloadSheetView = [&] { reloaded = true; };
    ASSERT_EQ(runExport(state, folder), allOutputs("hero", ".bmp"));
    for (int n = 1; n <= 8; ++n) {
        const std::string s = "hero_S" + std::to_string(n) + ".bmp";
        const std::string p = "hero_P" + std::to_string(n) + ".bmp";
        EXPECT_EQ(fixture::readBytes(folder.release(s)), expectedSpriteFile(demo, n - 1)) << s;
        EXPECT_EQ(fixture::readBytes(folder.release(p)), expectedPortraitFile(raw, n + 7)) << p;
    }
    EXPECT_EQ(state.SheetPath, "loaded.bmp");
    EXPECT_FALSE(reloaded);
}

// 2614 bytes is the header and colour table (2614 - 1536 = 1078) plus 32 x 48 = 1536 pixel bytes.
TEST(Release, PortraitHeaderHasItsSizeFieldsWholeAndTheRestFromTheRawSheet) {
    WorkFolder folder;
    const Bytes raw = rawSheet();
    fixture::writeBytes(folder.demo("hero.bmp"), kBlank);
    fixture::writeBytes(folder.raw("hero.bmp"), raw);
    sheet::WorkingState state;
    runExport(state, folder);

    const Bytes p = fixture::readBytes(folder.release("hero_P1.bmp"));
    ASSERT_EQ(p.size(), 2614u);
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16 |
                                          p[at + 3] << 24);
    };
    // File size, width 32, height 48, image size 1536, and the two fields at 46 and 50 are written
    // in full. Every other header byte is copied from the raw sheet.
    EXPECT_EQ(le32(2), 2614u);
    EXPECT_EQ(le32(18), 32u);
    EXPECT_EQ(le32(22), 48u);
    EXPECT_EQ(le32(34), 1536u);  // a byte patch of 124928 would leave 67072 here
    EXPECT_EQ(le32(46), 0u);
    EXPECT_EQ(le32(50), 0u);
    // Half-open ranges of header bytes that must be copied unchanged from the raw sheet: the
    // signature, the bytes from 6 to 18, those from 26 to 34, and those from 38 to 46.
    for (const auto& [first, last] : {std::pair{0, 2}, {6, 18}, {26, 34}, {38, 46}}) {
        for (int at = first; at < last; ++at) {
            EXPECT_EQ(p[static_cast<std::size_t>(at)], raw[static_cast<std::size_t>(at)])
                << "header byte " << at;
        }
    }
}

TEST(Release, PortraitCornersComeFromTheOldLayoutBlockTurnedUpright) {
    WorkFolder folder;
    Bytes raw = sheetUsing({8});
    // Stored rows 231 and 200, columns 80 and 127: the corners of the old-layout block.
    raw[60294] = 0x11;             // row 231, column 80
    // Each stored row is 256 bytes wide, so stepping back 256 * 31 bytes moves from row 231 to row
    // 200 in the same column.
    raw[60294 - 256 * 31] = 0x22;  // row 200, column 80
    raw[60294 + 47] = 0x33;        // row 231, column 127
    // 52358 is 60294 - 256 * 31, so this is row 200, and adding 47 reaches column 127.
    raw[52358 + 47] = 0x44;        // row 200, column 127
    fixture::writeBytes(folder.demo("hero.bmp"), kBlank);
    fixture::writeBytes(folder.raw("hero.bmp"), raw);
    sheet::WorkingState state;
    runExport(state, folder);

    const Bytes p = fixture::readBytes(folder.release("hero_P1.bmp"));
    ASSERT_EQ(p.size(), 2614u);
    // Picture column x reads raw row 231 - x and stored row y reads raw column 80 + y. So (0, 0)
    // comes from row 231, column 80, and (31, 47) from row 200, column 127.
    EXPECT_EQ(p[1078], 0x11);            // stored row 0, column 0
    EXPECT_EQ(p[1078 + 31], 0x22);       // stored row 0, column 31
    EXPECT_EQ(p[1078 + 32 * 47], 0x33);  // stored row 47, column 0
    EXPECT_EQ(p[2613], 0x44);            // stored row 47, column 31
}

TEST(Release, MissingReleaseFolderIsReportedBeforeAnyRead) {
    // false leaves out the release folder, so the export must fail on it before it opens any
    // sheet.
    WorkFolder folder(false);
    fixture::writeBytes(folder.demo("hero.bmp"), fixture::makeSheet());
    fixture::writeBytes(folder.raw("hero.bmp"), fixture::makeSheet());
    sheet::WorkingState state;
    try {
        runExport(state, folder);
        ADD_FAILURE() << "the export did not fail";
    } catch (const sheet::SheetError& e) {
        EXPECT_NE(std::string(e.what()).find(fixture::shownPath(folder.path() + "/release")),
                  std::string::npos)
            << e.what();
    }
    // No read at all: no file was opened and no byte counted.
    EXPECT_FALSE(state.AnyFileRead);
    EXPECT_EQ(state.BytesRead, 0);
    // The missing release folder is reported, not created.
    EXPECT_EQ(folder.entries(""), (std::vector<std::string>{"raw", "raw demo"}));
}

TEST(Release, MissingDemoFolderExportsNothing) {
    WorkFolder folder;
    // Without a demo folder the export is not an error; it writes nothing and reads nothing.
    std::filesystem::remove(folder.demoFolder());
    sheet::WorkingState state;
    EXPECT_TRUE(runExport(state, folder).empty());
    EXPECT_FALSE(state.AnyFileRead);
}

TEST(Release, StaleOutputsAreReplacedAndOthersLeftAlone) {
    WorkFolder folder;
    const Bytes demo = sheetUsing({0});
    const Bytes raw = sheetUsing({8});
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), raw);
    // Old files both larger (200000 bytes) and smaller (10 bytes) than the new ones must be
    // replaced whole, with no truncated tail or leftover bytes.
    const Bytes stale(200000, 0xEE);
    fixture::writeBytes(folder.release("hero_S1.bmp"), Bytes(10, 0xEE));
    fixture::writeBytes(folder.release("hero_P1.bmp"), stale);
    fixture::writeBytes(folder.release("hero_S2.bmp"), stale);
    sheet::WorkingState state;
    runExport(state, folder);

    EXPECT_EQ(fixture::readBytes(folder.release("hero_S1.bmp")), expectedSpriteFile(demo, 0));
    EXPECT_EQ(fixture::readBytes(folder.release("hero_P1.bmp")), expectedPortraitFile(raw, 8));
    // Palette 1 is not in use, so its old output is not touched.
    EXPECT_EQ(fixture::readBytes(folder.release("hero_S2.bmp")), stale);
}

// A folder in the place of the second output stops the export as that output is staged: the
// first is put in place and reported, the third is never written, and no temporary file stays.
TEST(Release, AFailedOutputEndsTheExportAndTheEarlierOutputsAreInPlace) {
    WorkFolder folder;
    const Bytes demo = sheetUsing({0, 1});
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), sheetUsing({8}));
    // A directory in the place of hero_S2.bmp makes staging that output fail after hero_S1.bmp is
    // done and before hero_S3.bmp.
    std::filesystem::create_directory(folder.release("hero_S2.bmp"));

    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    std::vector<std::string> written;
    try {
        sheet::BuildRelease(state, folder.demoFolder(),
                            [&](const std::string& path) { written.push_back(path); });
        ADD_FAILURE() << "the export did not fail";
    } catch (const sheet::SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("hero_S2.bmp"), std::string::npos) << e.what();
    }
    // Here the callback keeps full paths, so the expected entry is the full release path.
    EXPECT_EQ(written, std::vector<std::string>{folder.release("hero_S1.bmp")});
    EXPECT_EQ(fixture::readBytes(folder.release("hero_S1.bmp")), expectedSpriteFile(demo, 0));
    // The directory in the way stays empty: nothing was written into it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.release("hero_S2.bmp")));
    EXPECT_EQ(folder.entries("release"), (std::vector<std::string>{"hero_S1.bmp", "hero_S2.bmp"}));
}

// A stop asked for before the fourth output ends the export between two files: the three made
// before it are whole and in place, and no other file is made or read.
TEST(Release, AStopBetweenTwoFilesPutsTheFilesMadeInPlaceAndMakesNoMore) {
    WorkFolder folder;
    const Bytes demo = fixture::makeSheet();
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), rawSheet());

    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    std::vector<std::string> written;
    int asked = 0;
    // The stop check is asked before each output; the fourth call returns true, so exactly three
    // files are made.
    sheet::BuildRelease(
        state, folder.demoFolder(), [&](const std::string& path) { written.push_back(path); },
        [&] { return ++asked > 3; });
    EXPECT_EQ(written, (std::vector<std::string>{folder.release("hero_S1.bmp"),
                                                 folder.release("hero_S2.bmp"),
                                                 folder.release("hero_S3.bmp")}));
    EXPECT_EQ(folder.entries("release"),
              (std::vector<std::string>{"hero_S1.bmp", "hero_S2.bmp", "hero_S3.bmp"}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(fixture::readBytes(folder.release("hero_S" + std::to_string(n) + ".bmp")),
                  expectedSpriteFile(demo, n - 1));
    }
}

// A flush that fails in the middle of a batch stops only that output: the others of its batch are
// put in place and reported, the failing one keeps its old bytes, and the failure is reported.
TEST(Release, AFailedFlushKeepsThatOutputOldAndTheRestOfItsBatchInPlace) {
    WorkFolder folder;
    const Bytes demo = sheetUsing({0, 1, 2});
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), sheetUsing({8}));
    const Bytes stale(300, 0xEE);
    fixture::writeBytes(folder.release("hero_S2.bmp"), stale);

    // The steps of a clean run, to find the second flush: the flushes are the steps after every
    // temporary file was written, two per output (flush and close).
    std::uint64_t firstFlush = 0;
    {
        // A clean run in a separate folder with the same sheets. It counts the steps so the
        // failure can be aimed at one flush.
        WorkFolder counting;
        fixture::writeBytes(counting.demo("hero.bmp"), demo);
        fixture::writeBytes(counting.raw("hero.bmp"), sheetUsing({8}));
        sheet::WorkingState clean;
        clean.WorkFolder = counting.path();
        std::vector<sheet::FileEvent> log;
        clean.Files.recordTo(&log);
        sheet::BuildRelease(clean, counting.demoFolder());
        // 4 outputs: 4 flush steps and 4 close steps, 4 renames and a folder flush come last.
        firstFlush = clean.Files.stepsTaken() - 4 * 2 - 4 - 1 + 1;
        // The log holds four events for each of the four outputs plus the single folder flush. Any
        // other count means the step arithmetic above no longer holds.
        ASSERT_EQ(log.size(), 4u * 4u + 1u);
    }

    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    // Flushes and closes come in pairs, so firstFlush + 2 skips S1's flush and close and fails
    // S2's flush with EIO.
    state.Files.failStep(firstFlush + 2, EIO);
    std::vector<std::string> written;
    try {
        sheet::BuildRelease(state, folder.demoFolder(), [&](const std::string& path) {
            written.push_back(std::filesystem::path(path).filename().string());
        });
        ADD_FAILURE() << "the export did not fail";
    } catch (const sheet::SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("hero_S2.bmp: cannot flush to disk"),
                  std::string::npos)
            << e.what();
    }
    // S2 is missing from the reported outputs; S3 and P1 after it in the same batch are still put
    // in place and reported.
    EXPECT_EQ(written, (std::vector<std::string>{"hero_S1.bmp", "hero_S3.bmp", "hero_P1.bmp"}));
    // S2's failed flush means its temporary file never replaces the stale file, so the 300 old
    // bytes remain.
    EXPECT_EQ(fixture::readBytes(folder.release("hero_S2.bmp")), stale);
    EXPECT_EQ(fixture::readBytes(folder.release("hero_S3.bmp")), expectedSpriteFile(demo, 2));
    EXPECT_EQ(folder.entries("release"), (std::vector<std::string>{"hero_P1.bmp", "hero_S1.bmp",
                                                                   "hero_S2.bmp", "hero_S3.bmp"}));
}

// Every output's temporary file is written before any is flushed, every one is flushed before any
// is renamed, and the release folder is flushed once, last.
TEST(Release, WritesEveryOutputBeforeFlushingAndFlushesBeforeRenaming) {
    WorkFolder folder;
    fixture::writeBytes(folder.demo("a.bmp"), fixture::makeSheet());
    fixture::writeBytes(folder.raw("a.bmp"), fixture::makeSheet());
    fixture::writeBytes(folder.demo("b.bmp"), sheetUsing({3}));
    fixture::writeBytes(folder.raw("b.bmp"), sheetUsing({12}));
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    std::vector<sheet::FileEvent> log;
    state.Files.recordTo(&log);
    std::vector<std::string> written;
    sheet::BuildRelease(state, folder.demoFolder(), [&](const std::string& path) {
        written.push_back(path);
        // Reported once it is in place under its own name.
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    });
    // a.bmp uses every palette and gives 16 outputs; b.bmp gives S4 from palette 3 and P5 from
    // palette 12, which makes 18.
    ASSERT_EQ(written.size(), 18u);

    using EventKind = sheet::FileEvent::Kind;
    std::vector<EventKind> kinds;
    for (const sheet::FileEvent& e : log) {
        // Runs of the same event kind are reduced to one entry, giving the sequence of kinds in
        // which events happened.
        if (kinds.empty() || kinds.back() != e.kind) {
            kinds.push_back(e.kind);
        }
    }
    // Create and Write alternate per output; then the flushes, the renames, one folder flush.
    std::vector<EventKind> phases;
    for (const EventKind k : kinds) {
        // Create and Write alternate for each output, so both are counted as the Write phase. Any
        // write after a flush would then show as a second Write phase.
        const EventKind phase = k == EventKind::Create ? EventKind::Write : k;
        if (phases.empty() || phases.back() != phase) {
            phases.push_back(phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<EventKind>{EventKind::Write, EventKind::Flush, EventKind::Rename,
                                              EventKind::FolderFlush}));
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const sheet::FileEvent& e) { return e.kind == EventKind::FolderFlush; }),
        1);
}

// Past a refusal the plan goes on, as the export would once it is put right: a demo sheet without
// its raw sheet, one that is no sheet, and a missing release folder, each in its place.
TEST(ReleasePlan, ListsEveryRefusalInTheExportsOrder) {
    WorkFolder folder(false);
    fixture::writeBytes(folder.demo("a.bmp"), sheetUsing({0, 2}));
    fixture::writeBytes(folder.demo("b.bmp"), shortFile(5000));
    fixture::writeBytes(folder.raw("b.bmp"), sheetUsing({8}));
    fixture::writeBytes(folder.demo("c.bmp"), sheetUsing({7}));
    fixture::writeBytes(folder.raw("c.bmp"), sheetUsing({8, 15}));
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, folder.demoFolder());

    struct Expected {
        std::string path;
        bool refusal;
        std::size_t size;
    };
    // The missing release folder is refused first. a gives S1 and S3 (palettes 0 and 2) and then a
    // refusal for its missing raw sheet. b's demo sheet is refused, yet its raw palette 8 still
    // plans P1. c gives S8 (palette 7) and P1 and P8 (palettes 8 and 15).
    const std::vector<Expected> expected = {
        {fixture::shownPath(folder.path() + "/release/"), true, 0},
        {folder.release("a_S1.bmp"), false, kSheetSize},
        {folder.release("a_S3.bmp"), false, kSheetSize},
        {folder.raw("a.bmp"), true, 0},
        {folder.demo("b.bmp"), true, 0},
        {folder.release("b_P1.bmp"), false, kPortraitSize},
        {folder.release("c_S8.bmp"), false, kSheetSize},
        {folder.release("c_P1.bmp"), false, kPortraitSize},
        {folder.release("c_P8.bmp"), false, kPortraitSize},
    };
    ASSERT_EQ(plan.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const sheet::ReleaseStep& step = plan.steps[i];
        EXPECT_EQ(step.path, expected[i].path) << i;
        EXPECT_EQ(!step.refusal.empty(), expected[i].refusal) << i << ": " << step.refusal;
        EXPECT_EQ(step.size, expected[i].size) << i;
    }
    EXPECT_NE(plan.steps[0].refusal.find("the release folder is missing"), std::string::npos);
    EXPECT_NE(plan.steps[3].refusal.find(folder.raw("a.bmp")), std::string::npos);
    EXPECT_NE(plan.steps[4].refusal.find(folder.demo("b.bmp") + ": not a 256"), std::string::npos);
    EXPECT_EQ(plan.steps[2].kind, sheet::VariantKind::Sprite);
    EXPECT_EQ(plan.steps[2].number, 3);
    EXPECT_EQ(plan.steps[8].kind, sheet::VariantKind::Portrait);
    EXPECT_EQ(plan.steps[8].number, 8);
    // Six planned outputs in all, but none come before the first refusal, because step 0 is
    // refused.
    EXPECT_EQ(plan.outputCount(), 6u);
    EXPECT_EQ(plan.outputsBeforeRefusal(), 0u);
    EXPECT_TRUE(plan.demoFolderFound);
    // Planning creates no release folder.
    EXPECT_EQ(folder.entries(""), (std::vector<std::string>{"raw", "raw demo"}));
}

TEST(ReleasePlan, NoDemoFolderPlansNothing) {
    // With no demo folder, even a missing release folder is not refused, since nothing would be
    // written.
    WorkFolder folder(false);
    std::filesystem::remove(folder.demoFolder());
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, folder.demoFolder());
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_FALSE(plan.demoFolderFound);
    EXPECT_FALSE(plan.refused());
}

}  // namespace
