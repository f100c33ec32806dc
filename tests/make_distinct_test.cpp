/*
 * Drives the "Make distinct…" feature end to end through the real window. Each test installs a
 * dialog runner with answer() and opens the dialog by Ctrl+Shift+D or a board button. The runner
 * records the preview, the disk and the figures at the moment the dialog is shown, then works its
 * controls. Expected bytes come from the core spread through spreadBytes() or from running the
 * command-line tool on a copy, so no fixed tables are needed. After the dialog ends, each test
 * checks the preview state, the disk contents, the undo history and the messages.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "sheet/palette_variants.h"
#include "sheet/sample_sheet.h"
#include "sheet/spread/spread.h"
#include "tests/cli_run.h"
#include "tests/feature_fixture.h"
#include "tests/spread_fixture.h"
#include "ui/board/make_distinct.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/dialogs/distinct_dialog.h"
#include "ui/dialogs/distinct_swatches.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/preview_title.h"

// "Make distinct…": its preview against the core's spread of the same bytes and against what
// the layout says must stay, its write against sheetpal-cli spread's, its undo, its cancel, its
// other seeds and its refusal.
namespace {

using namespace fixture;

// The sample with the spread of `request` written into its colour table by the core.
Bytes spreadBytes(const Bytes& sheet, const sheet::SpreadRequest& request) {
    // Copying first leaves the caller's sheet unchanged; Spread reads the original bytes, and only
    // its table is written into the copy, so headers and pixels stay as they were.
    Bytes bytes = sheet;
    sheet::setColourTable(bytes.data(), sheet::Spread(sheet.data(), request).table);
    return bytes;
}

// Each test starts with the sample loaded as hero.bmp; the m_* fields are filled only by the
// runner installed in answer(), so they keep their defaults when the dialog never opens, which the
// refusal test relies on.
class MakeDistinctTest : public FeatureTest {
protected:
    MakeDistinctTest() { m_path = loadSheet(m_sample, "hero.bmp"); }

    // The dialog opens on screen; `use` works it as a user would and says how it ends.
    void answer(std::function<int(ui::DistinctDialog&)> use) {
        // The runner stands in for the modal run: the dialog is shown without blocking, and the
        // lambda's return value is the result code the feature then acts on.
        feature<ui::MakeDistinct>().setDialogRunner([this, use](ui::DistinctDialog& dialog) {
            dialog.show();
            m_opened = QTest::qWaitForWindowExposed(&dialog);
            // These snapshots are taken before use() runs, so they describe the dialog's first
            // proposal, not what later choices produce.
            m_previewed = feature<ui::SheetPreview>().active();
            m_shownWhileOpen = document().shownBytes();
            m_onDiskWhileOpen = onDisk();
            m_figures = dialog.figuresText();
            return use(dialog);
        });
    }

    // Presses `key` in the dialog and ends it as the key did.
    static int press(ui::DistinctDialog& dialog, Qt::Key key) {
        // result() reads back the code the key left on the dialog, so the runner returns what a
        // user's key press would have.
        QTest::keyClick(&dialog, key);
        return dialog.result();
    }

    void activateEditor() {
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void openWithKeys() {
        activateEditor();
        keys(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    }

    ui::LoadedSheet& document() const { return feature<ui::LoadedSheet>(); }
    int proposals() const { return feature<ui::MakeDistinct>().proposalsMade(); }

    // Every expectation compares against this unmodified sample from the core's generator.
    const Bytes m_sample = sheet::makeSampleSheet();
    bool m_opened = false;
    bool m_previewed = false;
    Bytes m_shownWhileOpen;
    Bytes m_onDiskWhileOpen;
    QString m_figures;
};

TEST_F(MakeDistinctTest, OpensOnThePreviewOfTheDefaultSpreadAndEscWritesNothing) {
    answer([](ui::DistinctDialog& dialog) { return press(dialog, Qt::Key_Escape); });
    openWithKeys();
    ASSERT_TRUE(m_opened);
    EXPECT_TRUE(m_previewed);
    // An empty request is the default spread, the one the core makes when no choice is set.
    EXPECT_EQ(m_shownWhileOpen, spreadBytes(m_sample, {}));
    EXPECT_EQ(m_onDiskWhileOpen, m_sample);
    // Apart from the core: palette 1 and colour 0 of every costume are the base's, nothing past
    // palette 8's entries moves, and no two costumes are alike under any of the four visions.
    const Bytes& shown = m_shownWhileOpen;
    ASSERT_EQ(shown.size(), m_sample.size());
    // The 64 bytes from offset 54 are palette 1's sixteen four-byte entries, which must come
    // through the spread untouched.
    EXPECT_TRUE(std::equal(shown.begin() + 54, shown.begin() + 54 + 64, m_sample.begin() + 54));
    for (int p = 1; p < 8; ++p) {
        for (int b = 0; b < 3; ++b) {
            // entryAt counts palettes from 0, so p runs over palettes 2-8, and each one's colour 0
            // must equal palette 1's colour 0 in its first three bytes.
            EXPECT_EQ(shown[entryAt(p, 0) + b], m_sample[entryAt(0, 0) + b]) << "palette " << p;
        }
    }
    // Everything from 54 + 8 * 64 onward, after palette 8's entries, must match the sample byte
    // for byte.
    EXPECT_TRUE(
        std::equal(shown.begin() + 54 + 8 * 64, shown.end(), m_sample.begin() + 54 + 8 * 64));
    // Costumes 0-7 are the eight palettes; 0.04 is the least distance the test accepts between any
    // two of them.
    EXPECT_GE(spread_fixture::smallestDistance(shown, {0, 1, 2, 3, 4, 5, 6, 7}), 0.04);
    // The sample's closest deuteranopic pair before, as sheetpal-cli variants reports it.
    EXPECT_TRUE(m_figures.contains(QString::fromUtf8("deuteranopia: 0.010 (S6, S7) → ")))
        << m_figures.toStdString();
    for (const char* vision : {"normal: ", "protanopia: ", "tritanopia: "}) {
        EXPECT_TRUE(m_figures.contains(QString::fromLatin1(vision))) << vision;
    }
    EXPECT_TRUE(m_figures.contains("No two costumes look alike under any vision."));
    // Opening makes one proposal, and Escape adds none.
    EXPECT_EQ(proposals(), 1);

    // After the cancel, the preview is dropped, the disk and the window hold the sample again, and
    // no undo step exists.
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(onDisk(), m_sample);
    EXPECT_TRUE(shows(m_sample));
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(MakeDistinctTest, EnterWritesWhatTheCommandLineWritesAsOneUndoStep) {
    const std::string copy = m_folder.write("copy.bmp", m_sample);
    // The tool's spread of an on-disk copy is the reference; the ASSERT_NE below rules out a
    // spread that changes nothing, which would make the comparison empty.
    const CliRun run = fixture::cli({"spread", copy});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes byCli = readBytes(copy);
    ASSERT_NE(byCli, m_sample);

    answer([](ui::DistinctDialog& dialog) { return press(dialog, Qt::Key_Return); });
    openWithKeys();
    ASSERT_TRUE(m_opened);
    // The preview shown on opening already equals what Return writes, so accepting commits that
    // preview as it stands.
    EXPECT_EQ(m_shownWhileOpen, byCli);
    EXPECT_EQ(onDisk(), byCli);
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_TRUE(shows(byCli));
    // One write gives one undo step; the editor must be activated again before the undo key,
    // because the dialog took the activation.
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
    EXPECT_EQ(feature<ui::UndoActions>().undoAction()->text(), "Undo Make costumes distinct");
    activateEditor();
    undoKey();
    EXPECT_EQ(onDisk(), m_sample);
    EXPECT_TRUE(shows(m_sample));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

// Each change of a choice asks for one proposal, and the preview is the core's for those
// choices: the next seed, a colour kept (its ramps found again), ramps typed, the looks.
TEST_F(MakeDistinctTest, EachChoiceIsProposedOnceAndTryAnotherGivesOtherPalettes) {
    std::vector<Bytes> shown;
    std::vector<int> asked;
    QString rampMarks;
    bool okWhileBad = true;
    answer([&](ui::DistinctDialog& dialog) {
        const auto record = [&] {
            shown.push_back(document().shownBytes());
            asked.push_back(proposals());
        };
        // Try another asks for the next seed, which shown[0] below matches with seed 2.
        dialog.tryAnotherButton().click();
        record();
        // Keeping colour 15 joins colour 0 in the kept set, giving {0, 15} as checked below.
        dialog.swatches().keepBox(15).click();
        record();
        dialog.rampsEdit().setFocus();
        dialog.rampsEdit().selectAll();
        // "1-7,x" does not parse, so no proposal is made and OK stays disabled while it stands.
        QTest::keyClicks(&dialog.rampsEdit(), "1-7,x");
        okWhileBad = dialog.okButton().isEnabled();
        dialog.rampsEdit().setText("1-7,8-14");
        // The second emit with the same text checks that a repeat with nothing changed is not
        // proposed again.
        emit dialog.rampsEdit().editingFinished();
        emit dialog.rampsEdit().editingFinished();
        record();
        // Each colour contributes its ramp mark, or "-" when it has none, giving one character for
        // each of colours 0-15.
        for (int c = 0; c < 16; ++c) {
            rampMarks += dialog.swatches().rampMark(c).isEmpty() ? QStringLiteral("-")
                                                                 : dialog.swatches().rampMark(c);
        }
        return QDialog::Rejected;
    });
    openWithKeys();
    ASSERT_EQ(shown.size(), 3U);
    sheet::SpreadRequest request;
    request.seed = 2;
    EXPECT_EQ(shown[0], spreadBytes(m_sample, request));
    EXPECT_NE(shown[0], m_shownWhileOpen);
    // At least one byte of palettes 2-8 must differ from the opening preview, so the new seed
    // really changes the costumes.
    EXPECT_FALSE(std::equal(shown[0].begin() + 54 + 64, shown[0].begin() + 54 + 8 * 64,
                            m_shownWhileOpen.begin() + 54 + 64));
    request.keptColours = {0, 15};
    EXPECT_EQ(shown[1], spreadBytes(m_sample, request));
    request.ramps = {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}};
    EXPECT_EQ(shown[2], spreadBytes(m_sample, request));
    // Opening gives 1, then one each for the seed, the kept colour and the valid ramps, giving 2,
    // 3, 4; the bad text and the repeated editingFinished add nothing.
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(okWhileBad);
    // Colours 0 and 15 carry no mark, 1-7 belong to ramp 1 and 8-14 to ramp 2, matching the typed
    // "1-7,8-14".
    EXPECT_EQ(rampMarks, "-11111112222222-");
    EXPECT_EQ(onDisk(), m_sample);
}

TEST_F(MakeDistinctTest, WorksFromTheBoardWhoseButtonAndKeysOpenIt) {
    int opened = 0;
    QString boardTitle;
    answer([&](ui::DistinctDialog& dialog) {
        ++opened;
        boardTitle = feature<ui::ShowVariants>().board().windowTitle();
        return press(dialog, Qt::Key_Escape);
    });
    ui::ShowVariants& variants = feature<ui::ShowVariants>();
    variants.open();
    ui::VariantBoard& board = variants.board();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    // The same shortcut works when the variant board, not the editor, holds the focus.
    QTest::keyClick(&board, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, 1);
    // While the dialog is open the board's title carries the preview mark; after the cancel at the
    // end it no longer does.
    EXPECT_TRUE(boardTitle.endsWith(ui::previewTitleMark())) << boardTitle.toStdString();
    auto* button = board.findChild<QPushButton*>("makeDistinct");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("Make distinct…"));
    button->click();
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(board.windowTitle().endsWith(ui::previewTitleMark()));
    EXPECT_EQ(onDisk(), m_sample);
}

// No pixel on palette 1: the refusal is the window's, and the dialog never opens.
TEST_F(MakeDistinctTest, ASheetWithNoPixelOnTheBaseIsRefusedBeforeTheDialog) {
    // A uniform sheet replaces the sample, and the fixture's message list records the refusal.
    loadSheet(makeUniformSheet(0x35), "flat.bmp");
    answer([](ui::DistinctDialog&) { return int(QDialog::Accepted); });
    openWithKeys();
    // m_opened stays false because the runner is never called.
    EXPECT_FALSE(m_opened);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(
        m_messages[0].contains("no pixel is on palette 1: every costume shows the same picture"))
        << m_messages[0].toStdString();
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
}

TEST_F(MakeDistinctTest, EveryControlOfTheDialogSaysWhatItDoes) {
    ui::DistinctDialog dialog;
    std::vector<QWidget*> controls;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        controls.push_back(button);
    }
    controls.push_back(&dialog.kindBox());
    controls.push_back(&dialog.lightnessBox());
    controls.push_back(&dialog.rampsEdit());
    // At least 20 controls are expected: the dialog's buttons plus the two boxes and the ramps
    // field.
    EXPECT_GE(controls.size(), 20U);
    for (QWidget* control : controls) {
        const QString tip = control->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << control->objectName().toStdString();
        // Each tip must be a full sentence ending in a period; a failure names the control by its
        // object name.
        EXPECT_TRUE(tip.endsWith('.')) << tip.toStdString();
    }
}

}  // namespace
