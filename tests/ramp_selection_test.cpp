#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cmath>

#include "tests/feature_fixture.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/ramp_selection.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

// A sheet whose palette 3 (entries 32-47) has black at colour 2 and white at colour 9.
Bytes blackAndWhite() {
    Bytes bytes = makeSheet();
    for (int b = 0; b < 3; ++b) {
        bytes[entryAt(34) + b] = 0;
        bytes[entryAt(41) + b] = 255;
    }
    return bytes;
}

// A grey of OKLab lightness L has linear sRGB L cubed in every channel (the OKLab matrices map
// a = b = 0 to equal cone responses and back to equal channels), then the sRGB transfer curve.
int greyOfLightness(double lightness) {
    const double linear = lightness * lightness * lightness;
    const double encoded =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(255 * encoded));
}

class RampSelectionTest : public FeatureTest {
protected:
    RampSelectionTest() {
        // The ramp entry is highlighted before it is picked, as the pointer passes over it.
        feature<ui::SwatchMenu>().setMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
            QStringList texts;
            QAction* picked = nullptr;
            for (QAction* action : menu.actions()) {
                texts << action->text();
                if (action->text().startsWith("Ramp from")) {
                    action->hover();
                    m_previewedWhileHighlighted = feature<ui::SheetPreview>().active();
                    m_onDiskWhileHighlighted = onDisk();
                    m_shownWhileHighlighted = grabbed(sheetView());
                }
                if (action->text() == m_pick) {
                    picked = action;
                }
            }
            m_menus << texts.join(" | ");
            return picked;
        });
    }
    void clickCell(int cell, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(panel("Image2"), Qt::LeftButton, modifiers, cellCentre(cell));
    }

    bool m_previewedWhileHighlighted = false;
    Bytes m_onDiskWhileHighlighted;
    QImage m_shownWhileHighlighted;
};

TEST_F(RampSelectionTest, ClickAndShiftClickMarkTwoEntriesAndTheRampIsOneUndoStep) {
    const Bytes before = blackAndWhite();
    loadSheet(before, "hero.bmp");
    clickCell(34, Qt::NoModifier);
    clickCell(41, Qt::ShiftModifier);
    ASSERT_TRUE(feature<ui::RampSelection>().selection().has_value());
    EXPECT_EQ(panel("Image2")->markedCells(), (std::vector<int>{34, 41}));
    EXPECT_TRUE(panel("Image3")->markedCells().empty());
    // The mark is drawn over the cell; the surface keeps the colour.
    EXPECT_NE(grabbed(panel("Image2")).pixel(25, 49), qRgb(0, 0, 0));
    EXPECT_EQ(panel("Image2")->surface().pixel(25, 49), qRgb(0, 0, 0));
    const Bytes clicked = onDisk();
    ASSERT_EQ(clicked, before);
    const std::size_t steps = feature<ui::UndoActions>().history().undoSteps();

    Bytes expected = before;
    for (int k = 1; k <= 6; ++k) {
        const int grey = greyOfLightness(k / 7.0);
        for (int b = 0; b < 3; ++b) {
            expected[entryAt(34 + k) + b] = static_cast<std::uint8_t>(grey);
        }
    }
    contextMenu("Image2", {20, 60}, "Ramp from colour 2 to colour 9");
    ASSERT_EQ(m_menus.size(), 1);
    EXPECT_EQ(m_menus[0], QString::fromUtf8("Export palette 3… | Import palette 3… | New variant "
                                            "of palette 3… | Ramp from colour 2 to colour 9 | "
                                            "Swap with palette… | Copy palette 3 to"));
    EXPECT_TRUE(m_previewedWhileHighlighted);
    EXPECT_EQ(m_onDiskWhileHighlighted, before);
    const Bytes after = onDisk();
    EXPECT_EQ(differingOffsets(after, before).size(), differingOffsets(expected, before).size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_LE(std::abs(after[i] - expected[i]), 1) << "offset " << i;
    }
    // What the highlighted entry showed is what the ramp wrote.
    EXPECT_EQ(m_shownWhileHighlighted, expectedPicture(after));
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_TRUE(shows(after));
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), steps + 1);
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

TEST_F(RampSelectionTest, NoRampOfferedForOneEntryOrAnotherPalette) {
    loadSheet(blackAndWhite(), "hero.bmp");
    clickCell(34, Qt::NoModifier);
    contextMenu("Image2", {20, 60}, "");
    // A Shift+click in another palette starts a new selection there.
    clickCell(50, Qt::ShiftModifier);
    EXPECT_EQ(panel("Image2")->markedCells(), std::vector<int>{50});
    contextMenu("Image2", {20, 60}, "");
    ASSERT_EQ(m_menus.size(), 2);
    EXPECT_FALSE(m_menus[0].contains("Ramp"));
    EXPECT_FALSE(m_menus[1].contains("Ramp"));
    EXPECT_FALSE(m_previewedWhileHighlighted);
    // Loading a sheet clears the selection.
    loadSheet(blackAndWhite(), "other.bmp");
    EXPECT_TRUE(panel("Image2")->markedCells().empty());
}

TEST_F(RampSelectionTest, APaletteDragLeavesTheSelectionAsItWas) {
    const Bytes before = blackAndWhite();
    loadSheet(before, "hero.bmp");
    // Palette 1's colour 5 picked first; then palette 3's colour 2 (cell 34, at y 48-59) is
    // pressed and dragged onto palette 8's rows (y 168-191).
    clickCell(5, Qt::NoModifier);
    swatchMouse(QEvent::MouseButtonPress, cellCentre(34), Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, {30, 174}, Qt::LeftButton);
    swatchMouse(QEvent::MouseButtonRelease, {30, 174}, Qt::NoButton);
    ASSERT_NE(onDisk(), before);
    EXPECT_EQ(panel("Image2")->markedCells(), std::vector<int>{5});
    // The next Shift+click pairs with palette 1's pick, not with the pressed cell.
    clickCell(9, Qt::ShiftModifier);
    EXPECT_EQ(panel("Image2")->markedCells(), (std::vector<int>{5, 9}));

    // A press that moves off its cell and back, within one palette row, is no click either.
    feature<ui::RampSelection>().clear();
    swatchMouse(QEvent::MouseButtonPress, cellCentre(34), Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, cellCentre(35), Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, cellCentre(34), Qt::LeftButton);
    swatchMouse(QEvent::MouseButtonRelease, cellCentre(34), Qt::NoButton);
    EXPECT_TRUE(panel("Image2")->markedCells().empty());
}

}  // namespace
