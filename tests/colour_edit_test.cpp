#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatch_panel.h"

namespace {

using namespace fixture;

using ColourEditTest = FeatureTest;

TEST_F(ColourEditTest, DoubleClickSetsExactlyThreeBytesAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    // Image3 cell 37 is entry 165: palette 11, colour 5.
    QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));

    ASSERT_EQ(m_colourAsked, QStringList{"Palette 11, colour 5 (entry 165)"});
    EXPECT_EQ(m_initialColours.at(0).rgb(), entryColour(before, 165));
    const Bytes after = onDisk();
    const std::size_t at = entryAt(165);
    EXPECT_EQ(differingOffsets(before, after), (std::vector<std::size_t>{at, at + 1, at + 2}));
    EXPECT_EQ(after[at], 0xC2);
    EXPECT_EQ(after[at + 1], 0x7F);
    EXPECT_EQ(after[at + 2], 0x3A);
    EXPECT_EQ(panel("Image3")->surface().pixel(cellCentre(37)), qRgb(0x3A, 0x7F, 0xC2));
    EXPECT_TRUE(shows(after));

    undoKey();
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(shows(before));
}

TEST_F(ColourEditTest, CancellingTheColourDialogWritesNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextColour.reset();
    QTest::mouseDClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(0));
    EXPECT_EQ(m_colourAsked.size(), 1);
    EXPECT_EQ(onDisk(), before);
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

}  // namespace
