/*
 * Drives the swatch panel by double-clicking its cells, then checks the sheet file on disk, the
 * sheet on screen and the undo stack after each colour edit. The fixture's m_nextColour chooses
 * the dialog's answer: a colour for OK, or empty for Cancel. m_colourAsked, m_initialColours,
 * m_shownColours and m_whileShown record or steer what the dialog sees. Each test builds a sheet
 * with makeSheet, loads it, edits it, and compares onDisk() byte for byte with the bytes it
 * started from.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

using ColourEditTest = FeatureTest;

TEST_F(ColourEditTest, DoubleClickSetsExactlyThreeBytesAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // The dialog answers OK with this colour; the cancel tests reset it instead.
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    // Image3 cell 37 is entry 165: palette 11, colour 5.
    QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));

    // ASSERT because the checks below assume the dialog opened exactly once and named the clicked
    // entry.
    ASSERT_EQ(m_colourAsked, QStringList{"Palette 11, colour 5 (entry 165)"});
    // The dialog starts on the entry's current colour as read from the file bytes.
    EXPECT_EQ(m_initialColours.at(0).rgb(), entryColour(before, 165));
    const Bytes after = onDisk();
    const std::size_t at = entryAt(165);
    // Only the three colour bytes of entry 165 may change, not the header or any pixel.
    EXPECT_EQ(differingOffsets(before, after), (std::vector<std::size_t>{at, at + 1, at + 2}));
    // Stored blue, green, red: 0xC2 is the blue of the chosen colour and lands first.
    EXPECT_EQ(after[at], 0xC2);
    EXPECT_EQ(after[at + 1], 0x7F);
    EXPECT_EQ(after[at + 2], 0x3A);
    EXPECT_EQ(panel("Image3")->surface().pixel(cellCentre(37)), qRgb(0x3A, 0x7F, 0xC2));
    EXPECT_TRUE(shows(after));

    // A single undo must restore the whole file, so the edit was one undo step.
    undoKey();
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(shows(before));
}

TEST_F(ColourEditTest, CancellingTheColourDialogWritesNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextColour.reset();
    QTest::mouseDClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(0));
    // Cancelling still means the dialog was asked once.
    EXPECT_EQ(m_colourAsked.size(), 1);
    EXPECT_EQ(onDisk(), before);
    // Undo after a cancel leaves the file as it was, so cancelling pushed no edit that undo could
    // revert.
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

}  // namespace

namespace {

using namespace fixture;

// While the dialog goes through colours, the swatch and the sheet show each one as a preview and
// the file keeps its bytes; OK writes only the last, Cancel nothing.
TEST_F(ColourEditTest, TheDialogPreviewsEachColourOnTheSwatchAndTheSheetWritingNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const ui::LoadedSheet& document = m_form->document();
    // The colours the dialog passes through before it closes, each shown as a preview.
    m_shownColours = {QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0xFF)};
    std::vector<QRgb> swatches;
    std::vector<bool> previewed;
    std::vector<QRgb> viewed;
    // Image2 cell 19 is entry 19: palette 2, colour 3; pixel (x, y) shows the entry it names.
    const int entry = 19;
    int x = -1;
    int y = -1;
    // Scans the 256 by 488 pixel area row by row; the break leaves only the inner loop, and x >= 0
    // then stops the outer one.
    for (int py = 0; py < 488 && x < 0; ++py) {
        for (int px = 0; px < 256; ++px) {
            if (pixelAt(before, px, py) == entry) {
                x = px;
                y = py;
                break;
            }
        }
    }
    // Without such a pixel, the sheet-view checks in the callback would have nothing to read.
    ASSERT_GE(x, 0) << "the fixture sheet uses entry 19 somewhere";
    // Runs once for each shown colour, as the two-element expectations below require, and asserts
    // that nothing reaches the disk during a preview.
    m_whileShown = [&] {
        swatches.push_back(panel("Image2")->surface().pixel(cellCentre(entry)));
        previewed.push_back(document.previewShown());
        viewed.push_back(grabbed(sheetView()).pixel(x, y));
        EXPECT_EQ(onDisk(), before);
    };

    m_nextColour.reset();
    QTest::mouseDClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(entry));
    const std::vector<QRgb> expected = {qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0x80, 0xFF)};
    EXPECT_EQ(swatches, expected);
    EXPECT_EQ(viewed, expected);
    EXPECT_EQ(previewed, (std::vector<bool>{true, true}));
    // Cancelled: the preview is gone and nothing was written.
    EXPECT_FALSE(document.previewShown());
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(shows(before));

    // OK with the last previewed colour; the callback still runs and still requires the file to
    // stay untouched until the dialog closes.
    m_nextColour = QColor(0x00, 0x80, 0xFF);
    QTest::mouseDClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(entry));
    EXPECT_FALSE(document.previewShown());
    const Bytes after = onDisk();
    const std::size_t at = entryAt(entry);
    EXPECT_EQ(differingOffsets(before, after), (std::vector<std::size_t>{at, at + 1, at + 2}));
    EXPECT_TRUE(shows(after));
}

}  // namespace
