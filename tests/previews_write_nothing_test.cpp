/*
 * Checks that showing and then ending each kind of sheet preview leaves the open sheet file and
 * the undo history exactly as they were. Each test gives check a start and a stop callback. check
 * loads a sheet with history and takes a Mark. It requires the preview to be active after start
 * and ended after stop, with the Mark unchanged both times and no messages shown. The variant and
 * ramp tests replace the fixture's dialog or menu runner with callbacks that take Marks while the
 * dialog or menu is open.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <functional>
#include <span>
#include <string>

#include "tests/feature_fixture.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/new_variant.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/window/button_preview.h"

// Every kind of preview, with the file hashed before, during and after it: the file keeps its
// bytes and its inode, and the undo history keeps its steps.
namespace {

using namespace fixture;

// FNV-1a over the file's bytes.
std::uint64_t hashOf(const Bytes& bytes) {
    // Each byte is XORed in and then multiplied by the FNV prime, with 64-bit wraparound, so a
    // changed hash proves the file's bytes changed.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    return hash;
}

class PreviewsWriteNothing : public FeatureTest {
protected:
    // Compared whole with the defaulted ==, so a change in any one of the four fields fails the
    // test; the file id catches a write that replaces the file even with identical bytes.
    struct Mark {
        std::uint64_t hash;
        unsigned long long inode;
        std::size_t undoSteps;
        std::size_t redoSteps;
        bool operator==(const Mark&) const = default;
    };
    Mark mark() const {
        return {hashOf(onDisk()), fileIdOf(m_path),
                feature<ui::UndoActions>().history().undoSteps(),
                feature<ui::UndoActions>().history().redoSteps()};
    }
    // A press sends LeftButton as both the button and the held buttons, a move sends no button
    // with LeftButton held, and a release sends LeftButton with none held, as a real drag would.
    void dragOnImage2(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
        QWidget* target = panel("Image2");
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(target, &event);
    }
    // Loads a sheet with one edit in its history and one undone, so that both sides count.
    void loadWithHistory() {
        loadSheet(makeSheet(), "hero.bmp");
        click("palette2");
        click("palette5");
        // The undo leaves a step on the redo side, so a preview that pushed a step or cleared redo
        // would change the Mark.
        feature<ui::UndoActions>().undo();
    }
    // Runs `during` while the preview started by `start` is shown, then ends it with `stop`.
    void check(const std::function<void()>& start, const std::function<void()>& stop) {
        loadWithHistory();
        const Mark before = mark();
        start();
        EXPECT_TRUE(feature<ui::SheetPreview>().active());
        EXPECT_EQ(mark(), before);
        stop();
        EXPECT_FALSE(feature<ui::SheetPreview>().active());
        EXPECT_EQ(mark(), before);
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    }
};

TEST_F(PreviewsWriteNothing, PaletteButtonHover) {
    auto* button = control<QAbstractButton>("palette7");
    check([&] { feature<ui::ButtonPreview>().showFor(button); },
          [&] {
              QEvent leave(QEvent::Leave);
              QApplication::sendEvent(button, &leave);
          });
}

TEST_F(PreviewsWriteNothing, LayoutButtonFocus) {
    auto* button = control<QAbstractButton>("Button9");
    check([&] { button->setFocus(Qt::TabFocusReason); },
          [&] { control<QAbstractButton>("Load")->setFocus(Qt::TabFocusReason); });
}

TEST_F(PreviewsWriteNothing, PaletteDragAndCtrlSwap) {
    check(
        [&] {
            dragOnImage2(QEvent::MouseButtonPress, {30, 6}, Qt::NoModifier);
            dragOnImage2(QEvent::MouseMove, {30, 100}, Qt::NoModifier);
            // The last move adds Ctrl; the stop's move to x 130, with Ctrl still held, must end
            // the preview without the button being released.
            dragOnImage2(QEvent::MouseMove, {30, 150}, Qt::ControlModifier);
        },
        [&] {
            dragOnImage2(QEvent::MouseMove, {130, 150}, Qt::ControlModifier);
        });
    // Only this release, outside check, may write: after it the history must hold exactly one undo
    // step.
    dragOnImage2(QEvent::MouseButtonRelease, {130, 150}, Qt::ControlModifier);
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
}

TEST_F(PreviewsWriteNothing, VariantSliders) {
    // Stands in for the modal variant dialog: it sweeps the hue from -180 to 180 in steps of 45,
    // nine values, with the chroma from 20 to 380, checks after each that a preview shows and
    // nothing is written, then rejects.
    feature<ui::NewVariant>().setDialogRunner([this](ui::VariantDialog& dialog) {
        const Mark before = mark();
        for (int hue = -180; hue <= 180; hue += 45) {
            dialog.hueSlider().setValue(hue);
            dialog.chromaSlider().setValue(hue + 200);
            EXPECT_TRUE(feature<ui::SheetPreview>().active());
            EXPECT_EQ(mark(), before);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    check(
        [&] {
            // An edit that changes nothing makes the preview active for check's first test; the
            // dialog opened by the stop callback carries the slider sweep.
            feature<ui::SheetPreview>().show(
                sheet::SheetEdit([](std::span<std::uint8_t>, sheet::SheetEdit::Scratch) {}));
        },
        [&] {
            contextMenu("Image3", {20, 20}, QString::fromUtf8("New variant of palette 9…"));
        });
}

TEST_F(PreviewsWriteNothing, HighlightedRamp) {
    bool shownWhileOpen = false;
    Mark whileOpen{};
    // Hovers each ramp entry as a passing pointer would, records the preview state and the Mark at
    // that moment, and returns no action, so nothing is picked.
    feature<ui::SwatchMenu>().setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->text().startsWith("Ramp from")) {
                action->hover();
                shownWhileOpen = feature<ui::SheetPreview>().active();
                whileOpen = mark();
            }
        }
        return nullptr;
    });
    loadWithHistory();
    // A click on cell 1 and a Shift+click on cell 14 select two entries of one palette, so the
    // menu offers a ramp.
    QTest::mouseClick(panel("Image3"), Qt::LeftButton, Qt::NoModifier, cellCentre(1));
    QTest::mouseClick(panel("Image3"), Qt::LeftButton, Qt::ShiftModifier, cellCentre(14));
    const Mark before = mark();
    contextMenu("Image3", {20, 20}, "");
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(whileOpen, before);
    // Closing the menu with no pick must end the preview and leave the Mark as it was.
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(mark(), before);
}

}  // namespace
