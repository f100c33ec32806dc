/*
 * Tests the "New variant of palette N…" context-menu command. answer() installs a runner that
 * shows the dialog and sets its controls, then snapshots the preview flag, the disk, the undo
 * history and a grab of the sheet view before returning a fixed result. The tests check that the
 * preview shows the variant live while the disk stays untouched. Accepted must write exactly the
 * expected palette bytes as one undo step, and Rejected must write nothing. Expected bytes are
 * built by hand with entryAt: 16 entries per palette, touching only the first three bytes of each
 * entry.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "tests/feature_fixture.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/new_variant.h"

namespace {

using namespace fixture;

class NewVariantTest : public FeatureTest {
protected:
    // The dialog opens on screen; `choose` sets its controls as a user would.
    void answer(std::function<void(ui::VariantDialog&)> choose, int result) {
        // The result is fixed up front and returned only after choose() has set the controls, so
        // the snapshots reflect the chosen values.
        feature<ui::NewVariant>().setDialogRunner(
            [this, choose, result](ui::VariantDialog& dialog) {
                dialog.show();
                m_opened = QTest::qWaitForWindowExposed(&dialog);
                m_title = dialog.windowTitle();
                choose(dialog);
                m_previewed = feature<ui::SheetPreview>().active();
                m_onDiskWhileOpen = onDisk();
                m_historyWhileOpen = feature<ui::UndoActions>().history().undoSteps();
                // This grab of the rendered view is compared with expectedPicture of the expected
                // bytes, not with bytes.
                m_shownWhileOpen = grabbed(sheetView());
                return result;
            });
    }

    bool m_opened = false;
    bool m_previewed = false;
    QString m_title;
    Bytes m_onDiskWhileOpen;
    std::size_t m_historyWhileOpen = 0;
    QImage m_shownWhileOpen;
};

// Palette 2 (entries 16-31) written to palette 6 (entries 80-95) with colours 8-15 black and
// colours 0-7 copied, blue, green and red bytes only.
Bytes darkenedVariant(const Bytes& before) {
    // Starting from a copy means only palette 6's entries can differ from before.
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            // The cut at m >= 8 follows the test's first colour of 8 and the default last colour
            // of 15, so entries 88-95 go black while 80-87 copy entries 16-23.
            expected[entryAt(80 + m) + b] = m >= 8 ? 0 : before[entryAt(16 + m) + b];
        }
    }
    return expected;
}

TEST_F(NewVariantTest, TheDialogPreviewsLiveAndOkWritesOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    answer(
        [](ui::VariantDialog& dialog) {
            // Target 6 and first colour 8 match darkenedVariant's palette 6 and its black range
            // 8-15.
            dialog.targetBox().setValue(6);
            dialog.firstBox().setValue(8);
            // A lightness offset of -1 takes every colour to black, whatever its hue.
            dialog.hueSlider().setValue(40);
            dialog.lightnessSlider().setValue(-100);
        },
        QDialog::Accepted);
    // Palette 2 lies in pixel rows 24-47 of Image2.
    contextMenu("Image2", {20, 30}, QString::fromUtf8("New variant of palette 2…"));
    EXPECT_TRUE(m_opened);
    EXPECT_EQ(m_title, "New variant of palette 2");
    EXPECT_TRUE(m_previewed);
    EXPECT_EQ(m_onDiskWhileOpen, before);
    EXPECT_EQ(m_historyWhileOpen, 0U);
    // The view already shows the variant while the disk and the history are unchanged, so the
    // preview exists only in the window.
    EXPECT_EQ(m_shownWhileOpen, expectedPicture(darkenedVariant(before)));

    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(onDisk(), darkenedVariant(before));
    EXPECT_TRUE(shows(darkenedVariant(before)));
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
    // The dialog took the activation; the undo action is run directly.
    feature<ui::UndoActions>().undo();
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(NewVariantTest, TheUnchangedDialogCopiesThePaletteAndCancelWritesNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // Target 12 with every slider left alone copies palette 2 as it is; Rejected is returned, so
    // nothing may be written even though the preview ran.
    answer([](ui::VariantDialog& dialog) { dialog.targetBox().setValue(12); }, QDialog::Rejected);
    contextMenu("Image2", {20, 30}, QString::fromUtf8("New variant of palette 2…"));
    EXPECT_TRUE(m_previewed);
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_TRUE(shows(before));
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());

    answer([](ui::VariantDialog& dialog) { dialog.targetBox().setValue(12); }, QDialog::Accepted);
    contextMenu("Image2", {20, 30}, QString::fromUtf8("New variant of palette 2…"));
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            // Palette 12 begins at entry 176 (11 × 16), so entries 176-191 take palette 2's
            // entries 16-31 unchanged.
            expected[entryAt(176 + m) + b] = before[entryAt(16 + m) + b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

// The dialog changes colours 1-15 unless told otherwise: colour 0, the background, keeps its
// colour, and the dialog says so; a range from 0 changes it too.
TEST_F(NewVariantTest, TheBackgroundKeepsItsColourUnlessTheRangeStartsAtZero) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    answer(
        [](ui::VariantDialog& dialog) {
            const auto* note = dialog.findChild<QLabel*>(QStringLiteral("backgroundNote"));
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), QStringLiteral("Colour 0, the background, keeps its colour "
                                                   "unless the range starts at 0."));
            dialog.targetBox().setValue(6);
            dialog.lightnessSlider().setValue(-100);
        },
        QDialog::Accepted);
    contextMenu("Image2", {20, 30}, QString::fromUtf8("New variant of palette 2…"));
    // Palette 2's colours 1-15 black in palette 6, its colour 0 copied as it is.
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            // With the default first colour of 1, entry 80 keeps palette 2's colour 0 and entries
            // 81-95 go black.
            expected[entryAt(80 + m) + b] = m == 0 ? before[entryAt(16) + b] : 0;
        }
    }
    EXPECT_EQ(onDisk(), expected);

    answer(
        [](ui::VariantDialog& dialog) {
            dialog.targetBox().setValue(6);
            dialog.firstBox().setValue(0);
            dialog.lightnessSlider().setValue(-100);
        },
        QDialog::Accepted);
    contextMenu("Image2", {20, 30}, QString::fromUtf8("New variant of palette 2…"));
    for (int b = 0; b < 3; ++b) {
        // The second run writes over the first run's result, so the only further change is entry
        // 80 turning black.
        expected[entryAt(80) + b] = 0;
    }
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(NewVariantTest, TheRangeKeepsItsEndsInOrder) {
    ui::VariantDialog dialog(sheet::PaletteIndex::fromIndex(4));
    EXPECT_EQ(dialog.target(), sheet::PaletteIndex::fromIndex(4));
    EXPECT_EQ(dialog.firstEntry(), 1);
    EXPECT_EQ(dialog.lastEntry(), 15);
    dialog.firstBox().setValue(0);
    EXPECT_EQ(dialog.firstEntry(), 0);
    dialog.lastBox().setValue(5);
    // Raising first above last pulls last up with it, so first 9 with last 5 becomes the range
    // 9-9.
    dialog.firstBox().setValue(9);
    EXPECT_EQ(dialog.firstEntry(), 9);
    EXPECT_EQ(dialog.lastEntry(), 9);
    dialog.chromaSlider().setValue(150);
    dialog.hueSlider().setValue(-30);
    dialog.lightnessSlider().setValue(25);
    // Slider units map onto the shift: chroma 150 gives a scale of 1.5, lightness 25 gives a delta
    // of 0.25, and hue passes through as degrees.
    EXPECT_DOUBLE_EQ(dialog.shift().chromaScale, 1.5);
    EXPECT_DOUBLE_EQ(dialog.shift().hueDegrees, -30);
    EXPECT_DOUBLE_EQ(dialog.shift().lightnessDelta, 0.25);
}

}  // namespace
