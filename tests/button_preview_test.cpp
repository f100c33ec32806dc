#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QTest>
#include <string>

#include "tests/feature_fixture.h"
#include "ui/button_preview.h"
#include "ui/sheet_preview.h"
#include "ui/undo_actions.h"

namespace {

using namespace fixture;

// Every pixel to palette index `sprite`, then the portrait block (columns 80-127 of the 32 rows
// from `bandRow`) to `portrait`, colours kept.
Bytes onPalettes(Bytes bytes, int sprite, int portrait, int bandRow) {
    for (std::size_t i = 1078; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((bytes[i] & 0x0F) | (sprite << 4));
    }
    for (int row = bandRow; row < bandRow + 32; ++row) {
        for (int x = 80; x < 128; ++x) {
            std::uint8_t& pixel = bytes[1078 + 256 * static_cast<std::size_t>(row) + x];
            pixel = static_cast<std::uint8_t>((pixel & 0x0F) | (portrait << 4));
        }
    }
    return bytes;
}

// The portrait band moved between stored rows 200-231 and rows 0-31, the rows between shifted.
Bytes bandMoved(const Bytes& bytes, bool toNew) {
    Bytes moved = bytes;
    const auto row = [](int r) { return 1078 + 256 * static_cast<std::size_t>(r); };
    for (int r = 0; r < 232; ++r) {
        // New layout: rows 0-31 hold the old 200-231, rows 32-231 the old 0-199.
        const int source = toNew ? (r < 32 ? r + 200 : r - 32) : (r < 200 ? r + 32 : r - 200);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(row(source)), 256,
                    moved.begin() + static_cast<std::ptrdiff_t>(row(r)));
    }
    return moved;
}

struct ButtonCase {
    const char* name;
    const char* button;
    bool oldPortrait;
    Bytes (*expected)(const Bytes& before);
};

class ButtonPreviewTest : public FeatureTest, public testing::WithParamInterface<ButtonCase> {
protected:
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
    control<QCheckBox>("CheckBox1")->setChecked(c.oldPortrait);
    auto* button = control<QAbstractButton>(c.button);
    const auto inode = fileIdOf(m_path);

    enter(button);
    // Not at once: only after the hover delay.
    EXPECT_FALSE(m_form->sheetPreview().active());
    ASSERT_TRUE(eventually([&] { return m_form->buttonPreview().shownFor() == button; }));
    EXPECT_TRUE(shows(c.expected(before)));
    EXPECT_TRUE(m_form->windowTitle().endsWith(QString::fromUtf8("— preview")));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(fileIdOf(m_path), inode);
    EXPECT_FALSE(m_form->undoActions().history().canUndo());

    leave(button);
    EXPECT_FALSE(m_form->sheetPreview().active());
    EXPECT_TRUE(shows(before));

    // The keyboard focus shows it at once, and the click writes exactly what was shown.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_form->buttonPreview().shownFor(), button);
    EXPECT_TRUE(shows(c.expected(before)));
    EXPECT_EQ(onDisk(), before);
    click(c.button);
    EXPECT_FALSE(m_form->sheetPreview().active());
    EXPECT_EQ(m_form->windowTitle(), "Spritesheet Editor Beta");
    EXPECT_EQ(onDisk(), c.expected(before));
    EXPECT_TRUE(shows(c.expected(before)));
    EXPECT_EQ(m_form->undoActions().history().undoSteps(), 1U);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPreviewTest,
    testing::Values(
        ButtonCase{"Palette3", "palette3", false,
                   [](const Bytes& b) { return onPalettes(b, 2, 10, 0); }},
        ButtonCase{"Palette8OldPortrait", "palette8", true,
                   [](const Bytes& b) { return onPalettes(b, 7, 15, 200); }},
        ButtonCase{"NullPalette", "Button10", false,
                   [](const Bytes& b) { return onPalettes(b, 0, 0, 0); }},
        ButtonCase{"Convert", "Button9", false, [](const Bytes& b) { return bandMoved(b, true); }},
        ButtonCase{"Revert", "Button8", false, [](const Bytes& b) { return bandMoved(b, false); }}),
    [](const testing::TestParamInfo<ButtonCase>& p) { return std::string(p.param.name); });

using ButtonPreviewEnd = ButtonPreviewTest;

TEST_F(ButtonPreviewEnd, EscAndAReloadEndTheHoverPreview) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    auto* button = control<QAbstractButton>("palette4");
    m_form->buttonPreview().showFor(button);
    ASSERT_TRUE(m_form->sheetPreview().active());
    keys(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(m_form->buttonPreview().shownFor(), nullptr);
    EXPECT_TRUE(shows(before));

    m_form->buttonPreview().showFor(button);
    ASSERT_TRUE(m_form->sheetPreview().active());
    m_form->RefreshSwatches();
    EXPECT_FALSE(m_form->sheetPreview().active());
    EXPECT_EQ(m_form->buttonPreview().shownFor(), nullptr);
    EXPECT_EQ(onDisk(), before);
}

TEST_F(ButtonPreviewEnd, LeavingBeforeTheDelayShowsNothing) {
    loadSheet(makeSheet(), "hero.bmp");
    auto* button = control<QAbstractButton>("palette2");
    enter(button);
    leave(button);
    QTest::qWait(ui::ButtonPreview::hoverDelay() + 200);
    EXPECT_FALSE(m_form->sheetPreview().active());
}

}  // namespace
