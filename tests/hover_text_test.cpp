#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatches/swatch_panel.h"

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

// Digits in groups of three, "1,204".
std::string grouped(std::uint32_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// The tooltip's pixel count of `entry`, from a plain count and the block the check box names.
std::string countText(const PlainCounts& counts, int entry, bool oldLayout) {
    const std::uint32_t all = counts.sheet[entry];
    const std::uint32_t block = (oldLayout ? counts.oldBlock : counts.newBlock)[entry];
    if (all == 0) {
        return ", no pixel uses it";
    }
    return (all == 1 ? ", 1 pixel" : ", " + grouped(all) + " pixels") +
           (block == 0 ? " (none in the portrait block)"
                       : " (" + grouped(block) + " in the portrait block)");
}

// Entry 0x25 on most pixels, the old block on 0xA1, entry 0x11 on 1204 pixels of which 48 lie
// in the new block, 0x10 on one pixel and 100 pixels of the new block on 0xF3.
Bytes countedSheet() {
    Bytes bytes = makeSheetWithOldBlock();
    for (int k = 0; k < 1156; ++k) {
        bytes[1078 + 256 * 300 + k] = 0x11;
    }
    for (int k = 0; k < 148; ++k) {
        bytes[1078 + 256 * (k / 48) + 80 + k % 48] = k < 48 ? 0x11 : 0xF3;
    }
    bytes[1078 + 256 * 487] = 0x10;
    return bytes;
}

TEST_F(HoverTextTest, SwatchTooltipsNameTheEntryAndItsColour) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    const PlainCounts counts = plainEntryCounts(bytes);
    struct Case {
        const char* panel;
        QPoint point;
        int entry;
    };
    for (const Case c :
         {Case{"Image2", {0, 0}, 0}, Case{"Image2", {87, 51}, 39}, Case{"Image2", {95, 191}, 127},
          Case{"Image3", {0, 0}, 128}, Case{"Image3", {95, 191}, 255}}) {
        SCOPED_TRACE(std::string(c.panel) + " entry " + std::to_string(c.entry));
        EXPECT_EQ(toolTipAt(panel(c.panel), c.point).toStdString(),
                  swatchText(bytes, c.entry) + countText(counts, c.entry, false));
    }
    EXPECT_EQ(swatchText(bytes, 39), "Palette 3, colour 7 (entry 39): #FB1127");
    // Row 192 is no cell: the panel's own sentence, no swatch's.
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 192}), sentence(panel("Image2")->toolTip()));
    EXPECT_FALSE(panel("Image2")->toolTip().startsWith("Palette "));
}

// A swatch's tip is longer than a line: it is shown in lines of at most sixty characters, broken
// at spaces, so that it never stretches across the screen.
TEST_F(HoverTextTest, ASwatchsLongTipIsShownInLinesOfSixtyCharacters) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    const PlainCounts counts = plainEntryCounts(bytes);
    const std::string whole = swatchText(bytes, 39) + countText(counts, 39, false);
    ASSERT_GT(whole.size(), 60U);
    ASSERT_EQ(toolTipAt(panel("Image2"), {87, 51}).toStdString(), whole);
    const QStringList lines = QToolTip::text().split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), 2);
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 60) << line.toStdString();
    }
}

TEST_F(HoverTextTest, SwatchTooltipsCountPixelsInTheBlockTheCheckBoxSelects) {
    const Bytes bytes = countedSheet();
    loadSheet(bytes, "hero.bmp");
    const PlainCounts counts = plainEntryCounts(bytes);
    for (const bool oldLayout : {false, true}) {
        if (control<QCheckBox>("CheckBox1")->isChecked() != oldLayout) {
            click("CheckBox1");
        }
        for (const int entry : {0x25, 0xA1, 0x11, 0x10, 0xF3, 0x00, 0xFF}) {
            const QPoint at = cellCentre(entry % 128);
            SCOPED_TRACE("entry " + std::to_string(entry) + (oldLayout ? ", old" : ", new"));
            EXPECT_EQ(toolTipAt(panel(entry < 128 ? "Image2" : "Image3"), at).toStdString(),
                      swatchText(bytes, entry) + countText(counts, entry, oldLayout));
        }
    }
    const std::string entry17 = swatchText(bytes, 0x11);
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x11)).toStdString(),
              entry17 + ", 1,204 pixels (none in the portrait block)")
        << "the old block is ticked";
    click("CheckBox1");
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x11)).toStdString(),
              entry17 + ", 1,204 pixels (48 in the portrait block)");
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x10)).toStdString(),
              swatchText(bytes, 0x10) + ", 1 pixel (none in the portrait block)");
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x12)).toStdString(),
              swatchText(bytes, 0x12) + ", no pixel uses it");
}

TEST_F(HoverTextTest, HoveringNeverReadsTheFile) {
    const Bytes bytes = countedSheet();
    loadSheet(bytes, "hero.bmp");
    const QString swatch = toolTipAt(panel("Image2"), cellCentre(0x11));
    const QString pixel = toolTipAt(sheetView(), {0, 0});
    // Changed behind the window's back, with no turn of the event loop to hear of it.
    writeBytes(m_path, makeUniformSheet(0x47));
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x11)), swatch);
    EXPECT_EQ(toolTipAt(sheetView(), {0, 0}), pixel);
    EXPECT_EQ(pixel, "x 0, y 0: palette 2, colour 0");
    // A redisplay reads it again, once.
    m_form->ReloadSheetView();
    EXPECT_EQ(toolTipAt(sheetView(), {0, 0}), "x 0, y 0: palette 5, colour 7");
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(0x47)).toStdString(),
              swatchText(makeUniformSheet(0x47), 0x47) +
                  ", 124,928 pixels (1,536 in the portrait block)");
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

// Without a sheet nothing is named: the controls' own sentences show instead.
TEST_F(HoverTextTest, NoHoverTextsWithoutASheet) {
    EXPECT_EQ(toolTipAt(sheetView(), {120, 45}), sentence(sheetView()->toolTip()));
    EXPECT_FALSE(sheetView()->toolTip().startsWith("x "));
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 10}), sentence(panel("Image2")->toolTip()));
    EXPECT_FALSE(panel("Image2")->toolTip().startsWith("Palette "));
}

}  // namespace
