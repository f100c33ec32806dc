#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatch_panel.h"

namespace {

using namespace fixture;

using HoverTextTest = FeatureTest;

std::string swatchText(const Bytes& bytes, int entry) {
    char text[80];
    const std::size_t at = entryAt(entry);
    std::snprintf(text, sizeof text, "Palette %d, colour %d (entry %d): #%02X%02X%02X",
                  entry / 16 + 1, entry % 16, entry, bytes[at + 2], bytes[at + 1], bytes[at]);
    return text;
}

TEST_F(HoverTextTest, SwatchTooltipsNameTheEntryAndItsColour) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    struct Case {
        const char* panel;
        QPoint point;
        int entry;
    };
    for (const Case c :
         {Case{"Image2", {0, 0}, 0}, Case{"Image2", {87, 51}, 39}, Case{"Image2", {95, 191}, 127},
          Case{"Image3", {0, 0}, 128}, Case{"Image3", {95, 191}, 255}}) {
        SCOPED_TRACE(std::string(c.panel) + " entry " + std::to_string(c.entry));
        EXPECT_EQ(toolTipAt(panel(c.panel), c.point).toStdString(), swatchText(bytes, c.entry));
    }
    EXPECT_EQ(swatchText(bytes, 39), "Palette 3, colour 7 (entry 39): #FB1127");
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 192}), QString()) << "row 192 is no cell";
}

TEST_F(HoverTextTest, SheetViewTooltipNamesThePixelUnderThePointer) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    for (const QPoint p : {QPoint(120, 45), QPoint(0, 0), QPoint(255, 487), QPoint(80, 300)}) {
        const std::uint8_t pixel = pixelAt(bytes, p.x(), p.y());
        const std::string expected = "x " + std::to_string(p.x()) + ", y " + std::to_string(p.y()) +
                                     ": palette " + std::to_string(pixel / 16 + 1) + ", colour " +
                                     std::to_string(pixel % 16);
        EXPECT_EQ(toolTipAt(sheetView(), p).toStdString(), expected);
    }
}

TEST_F(HoverTextTest, SheetViewTooltipOfAKnownPixel) {
    // Picture position (120, 45) is stored row 442; palette 2, colour 11 is pixel byte 0x1B.
    Bytes bytes = makeUniformSheet(0x00);
    bytes[1078 + 256 * 442 + 120] = 0x1B;
    loadSheet(bytes, "hero.bmp");
    EXPECT_EQ(toolTipAt(sheetView(), {120, 45}), "x 120, y 45: palette 2, colour 11");
    EXPECT_EQ(toolTipAt(sheetView(), {121, 45}), "x 121, y 45: palette 1, colour 0");
}

TEST_F(HoverTextTest, NoTooltipsWithoutASheet) {
    EXPECT_EQ(toolTipAt(sheetView(), {120, 45}), QString());
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 10}), QString());
}

}  // namespace
