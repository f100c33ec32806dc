// Resting on a pixel of the sheet view outlines the swatch of its entry; leaving or a reload
// takes the outline away, and a ramp selection's outline stays as it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <optional>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

class PixelSwatchMarkTest : public FeatureTest {
protected:
    std::optional<int> pointed(const char* name) const { return panel(name)->pointedCell(); }
    void click(QPoint at, Qt::KeyboardModifiers modifiers) {
        QWidget* target = panel("Image2");
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              modifiers);
            QApplication::sendEvent(target, &event);
        }
    }
};

TEST_F(PixelSwatchMarkTest, ThePixelsSwatchIsOutlinedInItsPanelUntilThePointerLeaves) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    for (const QPoint p : {QPoint(120, 45), QPoint(0, 0), QPoint(255, 487), QPoint(80, 300),
                           QPoint(3, 7), QPoint(200, 100)}) {
        const int entry = pixelAt(bytes, p.x(), p.y());
        SCOPED_TRACE("pixel " + std::to_string(p.x()) + ", " + std::to_string(p.y()) + " entry " +
                     std::to_string(entry));
        toolTipAt(sheetView(), p);
        EXPECT_EQ(pointed("Image2"), entry < 128 ? std::optional<int>(entry) : std::nullopt);
        EXPECT_EQ(pointed("Image3"), entry >= 128 ? std::optional<int>(entry - 128) : std::nullopt);
    }
    // The outline is drawn over the cell's colour; the surface keeps the colour.
    toolTipAt(sheetView(), {0, 0});
    const int entry = pixelAt(bytes, 0, 0);
    ASSERT_LT(entry, 128);
    const QPoint corner(12 * (entry % 8), 12 * (entry / 8));
    const QImage drawn = grabbed(panel("Image2"));
    EXPECT_EQ(drawn.pixel(corner), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(corner + QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(corner + QPoint(6, 6)), entryColour(bytes, entry));
    EXPECT_EQ(panel("Image2")->surface().pixel(corner), entryColour(bytes, entry));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(sheetView(), &leave);
    EXPECT_FALSE(pointed("Image2"));
    EXPECT_FALSE(pointed("Image3"));
    EXPECT_EQ(grabbed(panel("Image2")).pixel(corner), entryColour(bytes, entry));
}

TEST_F(PixelSwatchMarkTest, OutsideThePictureOrAfterAChangeNothingIsOutlined) {
    Bytes bytes = makeUniformSheet(0x00);
    bytes[1078 + 256 * 442 + 120] = 0x1B;  // picture position (120, 45)
    loadSheet(bytes, "hero.bmp");
    toolTipAt(sheetView(), {120, 45});
    EXPECT_EQ(pointed("Image2"), 0x1B);
    toolTipAt(sheetView(), {256, 45});
    EXPECT_FALSE(pointed("Image2"));
    toolTipAt(sheetView(), {120, 45});
    // A reload that finds the same bytes changes nothing under the pointer; a changed file may.
    m_form->ReloadSheetView();
    EXPECT_EQ(pointed("Image2"), 0x1B);
    bytes[1078 + 256 * 442 + 120] = 0x1C;
    writeBytes(m_path, bytes);
    m_form->ReloadSheetView();
    EXPECT_FALSE(pointed("Image2"));
}

TEST_F(PixelSwatchMarkTest, ARampSelectionsOutlineStays) {
    Bytes bytes = makeUniformSheet(0x23);  // palette 3, colour 3
    loadSheet(bytes, "hero.bmp");
    // Colours 1 and 5 of palette 3, as a click and a Shift+click pick them.
    click(cellCentre(33), Qt::NoModifier);
    click(cellCentre(37), Qt::ShiftModifier);
    const std::vector<int> ramp{33, 37};
    ASSERT_EQ(panel("Image2")->markedCells(), ramp);
    toolTipAt(sheetView(), {10, 10});
    EXPECT_EQ(pointed("Image2"), 0x23);
    EXPECT_EQ(panel("Image2")->markedCells(), ramp);
    // A pixel of a selected colour: both outlines are kept, the selection's drawn on top.
    bytes[1078 + 256 * 487 + 0] = 33;
    writeBytes(m_path, bytes);
    m_form->ReloadSheetView();
    toolTipAt(sheetView(), {0, 0});
    EXPECT_EQ(pointed("Image2"), 33);
    EXPECT_EQ(panel("Image2")->markedCells(), ramp);
    const QPoint corner(12 * (33 % 8), 12 * (33 / 8));
    EXPECT_EQ(grabbed(panel("Image2")).pixel(corner), qRgb(0, 0, 0));
    EXPECT_EQ(grabbed(panel("Image2")).pixel(corner + QPoint(1, 1)), qRgb(255, 255, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(sheetView(), &leave);
    EXPECT_EQ(panel("Image2")->markedCells(), ramp);
}

}  // namespace
