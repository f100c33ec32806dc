#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <optional>
#include <string>
#include <utility>

#include "tests/feature_fixture.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/palette_drag.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

class PaletteDragTest : public FeatureTest {
protected:
    void ctrl(QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Control,
                        type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &event);
    }
    // One press, move or release on Image2 with `button` the one pressed or let go.
    void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button) {
        swatchMouse(
            type, point,
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button),
            Qt::NoModifier, button);
    }
    // Palette rows of Image2: palette 1 at y 0-23, palette 4 at y 72-95.
    const QPoint m_onOne{30, 6};
    const QPoint m_onFour{30, 80};
};

// One drag: what was pressed last before it (nothing, or a palette clicked on its own), the
// button, where it is pressed and where it moves and is let go; and which palette index is
// copied over which, for the preview and the drop alike (nothing: the file as it was).
struct DragCase {
    const char* name;
    std::optional<QPoint> earlierClick;
    Qt::MouseButton button;
    QPoint press;
    QPoint release;
    std::optional<std::pair<int, int>> copied;
};

class PaletteDragRules : public PaletteDragTest, public testing::WithParamInterface<DragCase> {};

// The drop and its preview follow one set of rules: whatever the preview shows is what the drop
// writes.
TEST_P(PaletteDragRules, ThePreviewShowsWhatTheDropWrites) {
    const DragCase& drag = GetParam();
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    if (drag.earlierClick) {
        mouse(QEvent::MouseButtonPress, *drag.earlierClick, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, *drag.earlierClick, Qt::LeftButton);
        ASSERT_EQ(onDisk(), before) << "a palette dropped on itself is written back unchanged";
    }
    const Bytes expected =
        drag.copied ? withPaletteCopied(before, drag.copied->first, drag.copied->second) : before;

    mouse(QEvent::MouseButtonPress, drag.press, drag.button);
    mouse(QEvent::MouseMove, drag.release, drag.button);
    EXPECT_EQ(feature<ui::SheetPreview>().active(), drag.copied.has_value());
    EXPECT_TRUE(shows(expected));
    EXPECT_EQ(onDisk(), before);

    mouse(QEvent::MouseButtonRelease, drag.release, drag.button);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    PaletteDrag, PaletteDragRules,
    testing::Values(
        DragCase{"left_button", std::nullopt, Qt::LeftButton, {30, 6}, {30, 80}, {{0, 3}}},
        DragCase{"right_button", std::nullopt, Qt::RightButton, {30, 6}, {30, 80}, {{0, 3}}},
        DragCase{"middle_button", std::nullopt, Qt::MiddleButton, {30, 6}, {30, 80}, {{0, 3}}},
        // A press below the grid keeps palette 2 from the click before it.
        DragCase{"press_below_the_grid", {{30, 30}}, Qt::LeftButton, {30, 192}, {30, 80}, {{1, 3}}},
        // A palette dropped on itself changes nothing, so nothing is previewed.
        DragCase{"onto_itself", std::nullopt, Qt::LeftButton, {30, 6}, {60, 20}, std::nullopt},
        // Let go over the other panel, the release lands outside this one's grid.
        DragCase{"over_the_other_panel",
                 std::nullopt,
                 Qt::LeftButton,
                 {30, 6},
                 {250, 80},
                 std::nullopt}),
    fixture::CaseName());

TEST_F(PaletteDragTest, TheDragShowsTheCopyThenTheSwapWithCtrlAndNothingOutside) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const auto inode = fileIdOf(m_path);

    swatchMouse(QEvent::MouseButtonPress, m_onOne, Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, m_onFour, Qt::LeftButton);
    EXPECT_EQ(feature<ui::PaletteDrag>().previewedTarget(), 3);
    EXPECT_TRUE(shows(withPaletteCopied(before, 0, 3)));
    EXPECT_EQ(m_form->windowTitle(),
              QString::fromUtf8("Spritesheet Editor Beta — hero.bmp — preview"));

    ctrl(QEvent::KeyPress);
    EXPECT_TRUE(feature<ui::PaletteDrag>().swapping());
    EXPECT_TRUE(shows(withPalettesSwapped(before, 0, 3)));
    ctrl(QEvent::KeyRelease);
    EXPECT_TRUE(shows(withPaletteCopied(before, 0, 3)));

    // Below the grid the drop would do nothing, and nothing is shown changed.
    swatchMouse(QEvent::MouseMove, {30, 200}, Qt::LeftButton);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_TRUE(shows(before));
    swatchMouse(QEvent::MouseButtonRelease, {30, 200}, Qt::NoButton);
    EXPECT_TRUE(shows(before));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(fileIdOf(m_path), inode);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
}

TEST_F(PaletteDragTest, CtrlAtTheReleaseSwapsAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    swatchMouse(QEvent::MouseButtonPress, m_onOne, Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, m_onFour, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(shows(withPalettesSwapped(before, 0, 3)));
    EXPECT_EQ(onDisk(), before);
    swatchMouse(QEvent::MouseButtonRelease, m_onFour, Qt::NoButton, Qt::ControlModifier);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(onDisk(), withPalettesSwapped(before, 0, 3));
    EXPECT_TRUE(shows(withPalettesSwapped(before, 0, 3)));
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
    undoKey();
    EXPECT_EQ(onDisk(), before);

    // Without Ctrl the drop copies, as it always has.
    swatchMouse(QEvent::MouseButtonPress, m_onOne, Qt::LeftButton);
    swatchMouse(QEvent::MouseMove, m_onFour, Qt::LeftButton);
    swatchMouse(QEvent::MouseButtonRelease, m_onFour, Qt::NoButton);
    EXPECT_EQ(onDisk(), withPaletteCopied(before, 0, 3));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

}  // namespace
