/*
 * Tests the demo sheet written as demosprite.bmp in the work folder: 126006 bytes, made of a
 * 1078-byte header and colour table followed by 256 by 488 one-byte pixels, all zero. Before any
 * read, MakeDemoSheet writes a fixed BMP header. After reads, it reuses the first 1078 bytes left
 * in WorkBuffer with only width and height rewritten. Further tests cover the size checks of
 * PrepareDemoSheet and DrawDemoPart, and a save that fails partway.
 */
#include "sheet/demo_sheet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "sheet/edit_cycle.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// This is 54 header bytes plus 256 four-byte colour entries; the demo size adds 256 * 488 = 124928
// pixel bytes.
constexpr std::size_t kHeaderAndTable = 1078;
constexpr std::size_t kDemoSize = 126006;

// Reads `path` into WorkBuffer as the window's load and edits do.
void readFirst(sheet::WorkingState& state, const std::string& path) {
    state.SheetPath = path;
    sheet::ReadSheet(state, sheet::OpenMode::ReadOnly, 126006);
}

// What the demo file holds after a read: `header` (the first 1078 bytes the read left in
// WorkBuffer) with width 256 and height 488 written in, then all-zero pixels.
Bytes demoAfterRead(const Bytes& header) {
    // `header` needs at least 1078 bytes.
    Bytes expected(header.begin(), header.begin() + kHeaderAndTable);
    expected.resize(kDemoSize, 0);
    fixture::setLe32(expected, 18, 256);
    fixture::setLe32(expected, 22, 488);
    return expected;
}

TEST(DemoSheet, BeforeAnyReadIsAValidBlankBitmap) {
    fixture::TempFolder folder;
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    sheet::MakeDemoSheet(state);

    // The BMP fields set below are signature, file size, pixel data offset, info header size,
    // width, height, planes, bits per pixel and image size. The colour table stays zero.
    Bytes expected(kDemoSize, 0);
    expected[0] = 'B';
    expected[1] = 'M';
    fixture::setLe32(expected, 2, 126006);
    fixture::setLe32(expected, 10, 1078);
    fixture::setLe32(expected, 14, 40);
    fixture::setLe32(expected, 18, 256);
    fixture::setLe32(expected, 22, 488);
    fixture::setLe16(expected, 26, 1);
    fixture::setLe16(expected, 28, 8);
    fixture::setLe32(expected, 34, 124928);
    EXPECT_EQ(fixture::readBytes(folder.file("demosprite.bmp")), expected);
}

TEST(DemoSheet, AfterReadingASheetCarriesItsHeaderAndColourTable) {
    fixture::TempFolder folder;
    Bytes loaded = fixture::makeSheet();
    fixture::setLe32(loaded, 34, 124928);
    fixture::writeBytes(folder.file("hero.bmp"), loaded);
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    readFirst(state, folder.file("hero.bmp"));
    sheet::MakeDemoSheet(state);

    EXPECT_EQ(fixture::readBytes(folder.file("demosprite.bmp")), demoAfterRead(loaded));
    // The sheet that was read must be left untouched on disk.
    EXPECT_EQ(fixture::readBytes(folder.file("hero.bmp")), loaded);
}

TEST(DemoSheet, AfterOtherReadsTakesWhateverTheyLeftInTheBuffer) {
    // A portrait-sized file, then a 100-byte file: the header is the small file's first 100
    // bytes and the rest of the 1078 is what the longer read left; only width and height change.
    fixture::TempFolder folder;
    // 2614 bytes cover the whole 1078-byte prefix, and the i * 7 + 3 pattern, wrapped to a byte,
    // makes each leftover byte traceable.
    Bytes portrait(2614, 0);
    for (std::size_t i = 0; i < portrait.size(); ++i) {
        portrait[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    fixture::setLe32(portrait, 2, 2614);
    fixture::setLe32(portrait, 18, 32);
    fixture::setLe32(portrait, 22, 48);
    Bytes small(100, 0x5C);
    fixture::writeBytes(folder.file("portrait.bmp"), portrait);
    fixture::writeBytes(folder.file("small.bin"), small);
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    readFirst(state, folder.file("portrait.bmp"));
    readFirst(state, folder.file("small.bin"));
    sheet::MakeDemoSheet(state);

    Bytes left = portrait;
    // The second read overwrote only the first 100 bytes of WorkBuffer.
    std::copy(small.begin(), small.end(), left.begin());
    const Bytes expected = demoAfterRead(left);
    const Bytes demo = fixture::readBytes(folder.file("demosprite.bmp"));
    EXPECT_EQ(demo, expected);
    // The file-size field keeps the value the read left there.
    EXPECT_EQ(demo[2], 0x5C);
}

TEST(DemoSheet, ReplacesAnExistingFileAndClearsEarlierPixels) {
    fixture::TempFolder folder;
    // The old file is larger than the demo, so the exact result shows it is truncated rather than
    // overwritten in place. DemoBuffer filled with 0xAB shows the pixels are cleared.
    fixture::writeBytes(folder.file("demosprite.bmp"), Bytes(200000, 0xEE));
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    std::fill(state.DemoBuffer.begin(), state.DemoBuffer.end(), std::uint8_t{0xAB});
    const Bytes loaded = fixture::makeSheet();
    fixture::writeBytes(folder.file("hero.bmp"), loaded);
    readFirst(state, folder.file("hero.bmp"));
    sheet::MakeDemoSheet(state);

    EXPECT_EQ(fixture::readBytes(folder.file("demosprite.bmp")), demoAfterRead(loaded));
}

TEST(DemoSheet, DrawingStepLeavesTheFullSheetSize) {
    sheet::WorkingState state;
    sheet::PrepareDemoSheet(state, 32, 40);
    EXPECT_EQ(state.DemoWidth, 32);
    EXPECT_EQ(state.DemoHeight, 40);
    // Whatever size was prepared, drawing a part resets the size to the full 256 by 488 sheet.
    sheet::DrawDemoPart(state, 0, 0, 32, 40, 32, 0, 1);
    EXPECT_EQ(state.DemoWidth, 256);
    EXPECT_EQ(state.DemoHeight, 488);
}

TEST(DemoSheet, SizeThatDoesNotFitTheBufferIsRefused) {
    sheet::WorkingState state;
    // 512 * 488 pixels exceed the 124928 bytes a demo holds. A negative width is refused too, and
    // neither refusal changes DemoWidth.
    EXPECT_THROW(sheet::PrepareDemoSheet(state, 512, 488), sheet::SheetError);
    EXPECT_THROW(sheet::PrepareDemoSheet(state, -1, 488), sheet::SheetError);
    EXPECT_EQ(state.DemoWidth, 0);
}

TEST(DemoSheet, FailedSaveLeavesTheOldFile) {
    fixture::TempFolder folder;
    const Bytes old(500, 0xEE);
    fixture::writeBytes(folder.file("demosprite.bmp"), old);
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    sheet::PrepareDemoSheet(state, 256, 488);
    // The second file step fails with a no-space error.
    state.Files.failStep(2, ENOSPC);
    try {
        sheet::SaveDemoSheet(state);
        ADD_FAILURE() << "the save did not fail";
    } catch (const sheet::SheetError& e) {
        // The error text must name the target file.
        EXPECT_NE(std::string(e.what()).find(folder.file("demosprite.bmp")), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(fixture::readBytes(folder.file("demosprite.bmp")), old);
    // No temporary file is left beside the old one.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"demosprite.bmp"});
}

}  // namespace
