/*
 * Tests the hover preview of the sheet-editing buttons: resting on a button, after a delay, shows
 * what its click would write without touching the file, undo history or title beyond a "— preview"
 * suffix. Leaving restores the sheet, and keyboard focus shows the same preview at once. Clicking
 * then writes exactly the previewed bytes as one undo step. Each case is a ButtonCase; a second
 * suite checks that Esc, a reload and an early leave end or prevent the preview.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QTest>
#include <string>

#include "tests/feature_fixture.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/window/button_preview.h"

namespace {

using namespace fixture;

// expected maps the sheet as loaded to the bytes the click must write; the same bytes are what the
// preview must show, and name becomes the test's suffix.
struct ButtonCase {
    const char* name;
    const char* button;
    bool oldPortrait;
    Bytes (*expected)(const Bytes& before);
};

class ButtonPreviewTest : public FeatureTest, public testing::WithParamInterface<ButtonCase> {
protected:
    // Sends the enter event straight to the widget, at a point inside it, so the hover delay
    // starts without moving the real pointer.
    void enter(QWidget* widget) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    }
    void leave(QWidget* widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_P(ButtonPreviewTest, RestingOnTheButtonShowsItsClickWrittenToNothing) {
    const ButtonCase& c = GetParam();
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // Set before hovering, since the expected bytes of the old-portrait case depend on it.
    control<QCheckBox>("CheckBox1")->setChecked(c.oldPortrait);
    auto* button = control<QAbstractButton>(c.button);
    // Unchanged file identity shows the preview did not replace the file, not only that its bytes
    // are the same.
    const auto inode = fileIdOf(m_path);

    enter(button);
    // Not at once: only after the hover delay.
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    // Polled, since the preview appears only once the hover delay has passed.
    ASSERT_TRUE(eventually([&] { return feature<ui::ButtonPreview>().shownFor() == button; }));
    EXPECT_TRUE(shows(c.expected(before)));
    EXPECT_TRUE(m_form->windowTitle().endsWith(QString::fromUtf8("— preview")));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(fileIdOf(m_path), inode);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());

    leave(button);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_TRUE(shows(before));

    // The keyboard focus shows it at once, and the click writes exactly what was shown.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(feature<ui::ButtonPreview>().shownFor(), button);
    EXPECT_TRUE(shows(c.expected(before)));
    EXPECT_EQ(onDisk(), before);
    click(c.button);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(m_form->windowTitle(), QString::fromUtf8("Spritesheet Editor Beta — hero.bmp"));
    EXPECT_EQ(onDisk(), c.expected(before));
    EXPECT_TRUE(shows(c.expected(before)));
    // One step, so the preview shown before the click added none of its own.
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

// Each palette button's case passes withPalettesOn one less than the number in the button's name,
// e.g. palette3 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPreviewTest,
    testing::Values(ButtonCase{"Palette3", "palette3", false,
                               [](const Bytes& b) { return withPalettesOn(b, 2, 10, 0); }},
                    ButtonCase{"Palette8OldPortrait", "palette8", true,
                               [](const Bytes& b) { return withPalettesOn(b, 7, 15, 200); }},
                    ButtonCase{"NullPalette", "Button10", false,
                               [](const Bytes& b) { return withPalettesOn(b, 0, 0, 0); }},
                    ButtonCase{"Convert", "Button9", false,
                               [](const Bytes& b) { return withBandMoved(b, true); }},
                    ButtonCase{"Revert", "Button8", false,
                               [](const Bytes& b) { return withBandMoved(b, false); }}),
    [](const testing::TestParamInfo<ButtonCase>& p) { return std::string(p.param.name); });

using ButtonPreviewEnd = ButtonPreviewTest;

TEST_F(ButtonPreviewEnd, EscAndAReloadEndTheHoverPreview) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    auto* button = control<QAbstractButton>("palette4");
    // showFor shows the preview without waiting out the hover delay.
    feature<ui::ButtonPreview>().showFor(button);
    ASSERT_TRUE(feature<ui::SheetPreview>().active());
    keys(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(feature<ui::ButtonPreview>().shownFor(), nullptr);
    EXPECT_TRUE(shows(before));

    feature<ui::ButtonPreview>().showFor(button);
    ASSERT_TRUE(feature<ui::SheetPreview>().active());
    // A reload ends the preview and leaves the file as it was.
    m_form->RefreshSwatches();
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(feature<ui::ButtonPreview>().shownFor(), nullptr);
    EXPECT_EQ(onDisk(), before);
}

TEST_F(ButtonPreviewEnd, LeavingBeforeTheDelayShowsNothing) {
    loadSheet(makeSheet(), "hero.bmp");
    auto* button = control<QAbstractButton>("palette2");
    enter(button);
    leave(button);
    // Waits past the delay, so a timer left running by enter would have fired by now.
    QTest::qWait(ui::ButtonPreview::hoverDelay() + 200);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
}

}  // namespace
