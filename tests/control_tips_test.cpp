#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

using ControlTipsTest = FeatureTest;

const std::vector<std::string> kControls = {
    "Load",     "Panel1",   "Image1",   "Label1",   "Label2",   "Image2",   "Image3",
    "Button10", "palette1", "palette2", "palette3", "palette4", "palette5", "palette6",
    "palette7", "palette8", "Button8",  "Button9",  "standard", "Custom",   "CheckBox1"};

TEST_F(ControlTipsTest, EveryControlSaysWhatItDoesInASentence) {
    for (const std::string& name : kControls) {
        const QString tip = control<QWidget>(name.c_str())->toolTip();
        // A sentence: a few words, and more than the caption.
        EXPECT_GE(tip.split(' ').size(), 6) << name << ": " << tip.toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(control<QWidget>(name.c_str()))) {
            EXPECT_TRUE(tip.startsWith(button->text())) << name << ": " << tip.toStdString();
        }
    }
    // The words are the sentence's, wrapped at the tooltips' line length.
    const auto words = [this](const char* name) {
        return control<QWidget>(name)->toolTip().replace('\n', ' ');
    };
    EXPECT_EQ(words("Button9"),
              "Convert to new tavrel: moves the portrait band from rows 200-231 to rows 0-31, "
              "the new layout.");
    EXPECT_EQ(words("palette2"),
              "Switch to palettes 2-10: puts every sprite pixel on palette 2 and the portrait "
              "block on palette 10, each keeping its colour number.");
    // The greyed-out buttons say where their job is done now.
    EXPECT_TRUE(words("standard").contains(QString::fromUtf8("Write release…")));
    EXPECT_TRUE(words("standard").contains("sheetpal-cli release"));
    EXPECT_TRUE(words("Custom").contains("sheetpal-cli demo"));
    EXPECT_FALSE(control<QWidget>("standard")->isEnabled());
}

// The tooltips show where the hover texts have nothing to name, and leave them alone elsewhere.
TEST_F(ControlTipsTest, TheEmptySheetAreaSaysWhereASheetComesFromAndStaysBlack) {
    const QString empty = "Drop a sheet here, or Load a spritesheet (Ctrl+O)";
    EXPECT_EQ(toolTipAt(sheetView(), {100, 100}), empty);
    EXPECT_EQ(control<QWidget>("Panel1")->toolTip(), empty);
    QImage black(256, 488, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(grabbed(control<QWidget>("Panel1")), black);
    // Before a sheet is loaded a swatch has nothing to name: the panel's sentence.
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(5)),
              sentence(control<QWidget>("Image2")->toolTip()));

    const Bytes sheet = makeSheet();
    loadSheet(sheet, "hero.bmp");
    EXPECT_TRUE(toolTipAt(sheetView(), {120, 45}).startsWith("x 120, y 45: palette "));
    EXPECT_TRUE(toolTipAt(panel("Image2"), cellCentre(5)).startsWith("Palette 1, colour 5"));
    EXPECT_TRUE(control<QWidget>("Panel1")->toolTip().startsWith("hero.bmp at 1:1"));
    EXPECT_EQ(toolTipAt(control<QPushButton>("Button9"), {5, 5}),
              sentence(control<QWidget>("Button9")->toolTip()));
}

}  // namespace
