#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "tests/bmp_fixture.h"
#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/ramp_selection.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

// The swatches driven by keyboard alone: every key goes to the control with the focus, as the
// user's keys do.
class SwatchKeyboardTest : public FeatureTest {
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    // Tabs from the check box to the sprite panel, then `more` times on.
    void tabToSwatches(int more = 0) {
        control<QCheckBox>("CheckBox1")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i <= more; ++i) {
            press(Qt::Key_Tab);
        }
    }
    QString focusName() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }
    std::optional<int> focusedCell(const char* name) const { return panel(name)->focusedCell(); }
    // How many device pixels of a panel's grid are not the colour of the entry their cell shows
    // in `bytes`: the pixels that an outline covers. `first` is the panel's first entry.
    int pixelsOffColour(const char* name, const Bytes& bytes, int first) const {
        const QImage drawn = panel(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = drawn.devicePixelRatio();
        int off = 0;
        for (int dy = 0; dy < drawn.height(); ++dy) {
            for (int dx = 0; dx < drawn.width(); ++dx) {
                // The logical pixel whose middle this device pixel covers; rows 0-191 are cells.
                const int x = static_cast<int>((dx + 0.5) / ratio);
                const int y = static_cast<int>((dy + 0.5) / ratio);
                if (y >= 192) {
                    continue;
                }
                const int cell = y / 12 * 8 + x / 12;
                off += drawn.pixel(dx, dy) != entryColour(bytes, first + cell) ? 1 : 0;
            }
        }
        return off;
    }
    // A press at `from`, moves on the way and a release at `to` on a panel, as the mouse makes
    // them.
    void drag(const char* name, QPoint from, QPoint to) {
        QTest::mousePress(panel(name), Qt::LeftButton, {}, from);
        QTest::mouseMove(panel(name), (from + to) / 2);
        QTest::mouseMove(panel(name), to);
        QTest::mouseRelease(panel(name), Qt::LeftButton, {}, to);
    }
};

TEST_F(SwatchKeyboardTest, TabReachesBothPanelsAfterTheCheckBoxAndArrowsStayInTheGrid) {
    tabToSwatches();
    EXPECT_EQ(focusName(), "Image2");
    EXPECT_EQ(focusedCell("Image2"), 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "Image3");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "Image2");

    // Left and up stop at the first cell, right and down at the last column and row.
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedCell("Image2"), 0);
    for (int i = 0; i < 10; ++i) {
        press(Qt::Key_Right);
    }
    EXPECT_EQ(focusedCell("Image2"), 7);
    for (int i = 0; i < 20; ++i) {
        press(Qt::Key_Down);
    }
    EXPECT_EQ(focusedCell("Image2"), 127);
    press(Qt::Key_Up);
    press(Qt::Key_Left);
    EXPECT_EQ(focusedCell("Image2"), 118);
    // A click moves it too.
    QTest::mouseClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(42));
    EXPECT_EQ(focusName(), "Image3");
    EXPECT_EQ(focusedCell("Image3"), 42);
}

// The focused cell's outline is dashed, black and white in turn along its edge, where the
// pointed and the ramp outlines are each of one colour along an edge.
TEST_F(SwatchKeyboardTest, TheFocusedCellIsDrawnDashed) {
    loadSheet(makeUniformSheet(0x00), "hero.bmp");
    tabToSwatches();
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    ASSERT_EQ(focusedCell("Image2"), 9);
    const QImage drawn = grabbed(panel("Image2"));
    // Cell 9's top edge: x 12-23, y 12.
    std::vector<QRgb> edge;
    for (int x = 12; x < 24; ++x) {
        edge.push_back(drawn.pixel(x, 12));
    }
    EXPECT_NE(std::count(edge.begin(), edge.end(), qRgb(0, 0, 0)), 0);
    EXPECT_NE(std::count(edge.begin(), edge.end(), qRgb(255, 255, 255)), 0);
    // A cell with no outline keeps its colour on its edge.
    EXPECT_EQ(drawn.pixel(40, 36), panel("Image2")->surface().pixel(40, 36));

    panel("Image2")->setPointedCell(3);
    const QImage pointed = grabbed(panel("Image2"));
    for (int x = 37; x < 47; ++x) {
        EXPECT_EQ(pointed.pixel(x, 0), qRgb(255, 255, 255)) << x;
    }
    // A ramp's end under the focused cell still shows its inner white ring.
    panel("Image2")->setMarkedCells({9});
    const QImage marked = grabbed(panel("Image2"));
    for (int x = 14; x < 22; ++x) {
        EXPECT_EQ(marked.pixel(x, 13), qRgb(255, 255, 255)) << x;
    }
    // and the focus's dashes over its outer ring.
    EXPECT_NE(marked.pixel(12, 12), marked.pixel(14, 12));
}

TEST_F(SwatchKeyboardTest, EnterEditsTheFocusedColourAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    tabToSwatches(1);
    // Image3 cell 37 is entry 165: palette 11, colour 5.
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Down);
    }
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Right);
    }
    ASSERT_EQ(focusedCell("Image3"), 37);
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    press(Qt::Key_Return);
    ASSERT_EQ(m_colourAsked, QStringList{"Palette 11, colour 5 (entry 165)"});
    const std::size_t at = entryAt(165);
    EXPECT_EQ(differingOffsets(before, onDisk()), (std::vector<std::size_t>{at, at + 1, at + 2}));
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

// Ctrl+C on palette 2 in the sprite panel, then Ctrl+V on palette 12 in the portrait panel: a
// copy no drag can make, previewed on the way, one undo step.
TEST_F(SwatchKeyboardTest, CtrlCThenCtrlVCopiesAPaletteAcrossThePanels) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    tabToSwatches();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(focusedCell("Image2"), 16);
    press(Qt::Key_C, Qt::ControlModifier);
    press(Qt::Key_Tab);
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Down);
    }
    ASSERT_EQ(focusName(), "Image3");
    ASSERT_EQ(focusedCell("Image3"), 48);

    const Bytes expected = withPaletteCopied(before, 1, 11);
    // Before the paste the sheet and the swatches show it, and the file is as it was.
    EXPECT_TRUE(m_form->document().previewShown());
    EXPECT_TRUE(shows(expected));
    EXPECT_EQ(onDisk(), before);

    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1u);
    EXPECT_EQ(feature<ui::UndoActions>().undoAction()->text(), "Undo Copy palette 2 to 12");
    undoKey();
    EXPECT_EQ(onDisk(), before);

    // Esc forgets the palette taken: Ctrl+V then copies nothing.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(SwatchKeyboardTest, TheFocusedCellHighlightsItsUsageAsRestingOnItWould) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    tabToSwatches();
    EXPECT_TRUE(m_form->document().previewShown());
    press(Qt::Key_Right);
    EXPECT_TRUE(m_form->document().previewShown());
    // Leaving the panels ends it.
    control<QCheckBox>("CheckBox1")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(m_form->document().previewShown());
    EXPECT_TRUE(shows(before));
}

TEST_F(SwatchKeyboardTest, TheMenuKeyOpensTheFocusedPalettesMenuAndItsEntriesRun) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    tabToSwatches(1);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Palette 10, whose menu lists every palette command.
    m_pick = QString::fromUtf8("Export palette 10…");
    m_nextFile = QString::fromStdString(m_folder.file("ten.pal"));
    press(Qt::Key_Menu);
    ASSERT_EQ(m_menus.size(), 1);
    EXPECT_EQ(m_menus[0], QString::fromUtf8("Export palette 10… | Import palette 10… | New variant "
                                            "of palette 10… | Swap with palette… | Copy palette "
                                            "10 to"));
    EXPECT_TRUE(fileExists(m_folder.file("ten.pal")));
    EXPECT_TRUE(m_windowMenus.isEmpty());

    // Shift+F10 too; Space and Shift+Space pick a ramp's ends, which the menu then offers.
    press(Qt::Key_Space);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Space, Qt::ShiftModifier);
    const auto ends = feature<ui::RampSelection>().selection();
    ASSERT_TRUE(ends.has_value());
    EXPECT_EQ(ends->palette, 9);
    EXPECT_EQ(ends->first, 0);
    EXPECT_EQ(ends->second, 2);
    m_pick = "Ramp from colour 0 to colour 2";
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(m_menus.size(), 2);
    EXPECT_TRUE(m_menus[1].contains("Ramp from colour 0 to colour 2"));
    EXPECT_NE(onDisk(), before);
    EXPECT_EQ(feature<ui::UndoActions>().undoAction()->text(),
              "Undo Ramp in palette 10 from colour 0 to 2");
}

// The Menu key as X11 and Windows deliver it: the platform sends the window a context menu
// event of its own, and Qt opens it where the focused control says its keyboard works, never at
// the pointer or the panel's middle (palette 5 in Image2).
TEST_F(SwatchKeyboardTest, ThePlatformsMenuKeyOpensTheFocusedCellsPalette) {
    loadSheet(makeSheet(), "hero.bmp");
    tabToSwatches();
    // Cell 17: palette 2, colour 1.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    ASSERT_EQ(focusedCell("Image2"), 17);
    m_pick = QString();
    const QPoint pointer(30, 100);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pointer, m_form->mapToGlobal(pointer));
    QApplication::sendEvent(m_form->windowHandle(), &event);
    ASSERT_EQ(m_menus.size(), 1);
    EXPECT_TRUE(m_menus[0].startsWith(QString::fromUtf8("Export palette 2… | Import palette 2…")))
        << m_menus[0].toStdString();
    EXPECT_TRUE(m_windowMenus.isEmpty());

    // In Image3, cell 120 is palette 16's.
    press(Qt::Key_Tab);
    for (int i = 0; i < 20; ++i) {
        press(Qt::Key_Down);
    }
    QApplication::sendEvent(m_form->windowHandle(), &event);
    ASSERT_EQ(m_menus.size(), 2);
    EXPECT_TRUE(m_menus[1].startsWith(QString::fromUtf8("Export palette 16…")))
        << m_menus[1].toStdString();
}

// The focused cell's dashes are the keyboard's: Tab and the arrows show them, a mouse press in
// a panel hides them, so after a palette drag every pixel of both panels is its colour.
TEST_F(SwatchKeyboardTest, AfterAMouseDragEverySwatchPixelIsItsColour) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    tabToSwatches();
    ASSERT_GT(pixelsOffColour("Image2", before, 0), 0) << "Tab shows the focused cell";

    // Palette 3's rows (y 48-71) dragged onto palette 8's (y 168-191), the panel focused.
    drag("Image2", {30, 60}, {30, 180});
    const Bytes copied = withPaletteCopied(before, 2, 7);
    ASSERT_EQ(onDisk(), copied);
    ASSERT_EQ(focusName(), "Image2");
    EXPECT_EQ(pixelsOffColour("Image2", copied, 0), 0);
    EXPECT_EQ(pixelsOffColour("Image3", copied, 128), 0);

    // Tab into the other panel shows its cell; a drag there, palette 11 onto 16, the focus
    // coming with the press, hides it again.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "Image3");
    EXPECT_GT(pixelsOffColour("Image3", copied, 128), 0);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    drag("Image3", {50, 60}, {50, 180});
    const Bytes twice = withPaletteCopied(copied, 10, 15);
    ASSERT_EQ(onDisk(), twice);
    ASSERT_EQ(focusName(), "Image3");
    EXPECT_EQ(pixelsOffColour("Image3", twice, 128), 0);
    EXPECT_EQ(pixelsOffColour("Image2", twice, 0), 0);

    // An arrow key shows it again, beside the cell pressed.
    press(Qt::Key_Right);
    EXPECT_GT(pixelsOffColour("Image3", twice, 128), 0);
}

// A truecolour picture fills no swatch: the keyboard gets no cell to outline or work on.
TEST_F(SwatchKeyboardTest, TheEmptyPanelsOfATruecolourFileShowNoFocus) {
    bmp_fixture::Layout layout;
    layout.bits = 24;
    writeBytes(m_path, bmp_fixture::encode(bmp_fixture::makePicture(16), layout));
    loadFile(m_path);
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    const Bytes white(256 * 4 + 54, 0xFF);
    tabToSwatches();
    ASSERT_EQ(focusName(), "Image2");
    EXPECT_FALSE(focusedCell("Image2").has_value());
    EXPECT_EQ(pixelsOffColour("Image2", white, 0), 0);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "Image3");
    EXPECT_EQ(pixelsOffColour("Image3", white, 128), 0);
    QTest::mouseClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(5));
    EXPECT_FALSE(focusedCell("Image2").has_value());
    EXPECT_EQ(pixelsOffColour("Image2", white, 0), 0);
}

// "Copy palette N to" offers every palette, the panel's own and the other's, the palette itself
// greyed out.
TEST_F(SwatchKeyboardTest, TheSwatchMenuCopiesAPaletteToAnyOther) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    QStringList described;
    feature<ui::SwatchMenu>().setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        described << describeMenu(menu);
        return menuEntry(menu, "Palette 16");
    });
    contextMenu("Image2", {20, 60}, QString());
    ASSERT_EQ(described.size(), 1);
    QStringList expected{"  Palette 1", "  Palette 2", "  Palette 3 (disabled)"};
    for (int p = 4; p <= 16; ++p) {
        expected << QString("  Palette %1").arg(p);
    }
    EXPECT_TRUE(described[0].endsWith("Copy palette 3 to\n" + expected.join("\n")))
        << described[0].toStdString();
    EXPECT_EQ(onDisk(), withPaletteCopied(before, 2, 15));
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

}  // namespace
