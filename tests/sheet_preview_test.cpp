/*
 * Checks ui::SheetPreview in a window set up by FeatureTest: a preview puts an edit's result on
 * screen and marks the title, yet writes nothing, replaces no file and adds no undo step. Esc or a
 * reload of the file ends it, and show() refuses when there is no sheet, when the window holds a
 * non-Sheet, or when the edit throws. Boxes opened during a preview take the window's title
 * without the mark.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/dialogs/window_notice.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/sheet_picture.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/preview_title.h"

namespace {

using namespace fixture;

using SheetPreviewTest = FeatureTest;

// Palette 2's colours over palette 5, as the fixture computes them from the layout.
const sheet::SheetEdit copyTwoToFive([](std::span<std::uint8_t> bytes, sheet::SheetEdit::Scratch) {
    // Palette indexes 1 and 4 are palettes 2 and 5 counted from one. The span is copied out,
    // changed, and copied back over itself; the scratch is not used.
    const Bytes copied = withPaletteCopied(Bytes(bytes.begin(), bytes.end()), 1, 4);
    std::copy(copied.begin(), copied.end(), bytes.begin());
});

TEST_F(SheetPreviewTest, ThePictureOfABytesImageFollowsTheLayout) {
    const Bytes bytes = otherSheet();
    EXPECT_EQ(ui::sheetPicture(bytes).convertToFormat(QImage::Format_RGB32),
              expectedPicture(bytes));
    // A file cut short to 5000 bytes gives a null picture.
    EXPECT_TRUE(ui::sheetPicture(Bytes(bytes.begin(), bytes.begin() + 5000)).isNull());
}

TEST_F(SheetPreviewTest, APreviewShowsTheChangeWritesNothingAndEscPutsBackTheSheet) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // Taken before the preview so that a later comparison shows whether the file was replaced.
    const auto inode = fileIdOf(m_path);
    ui::SheetPreview& preview = feature<ui::SheetPreview>();

    ASSERT_TRUE(preview.show(copyTwoToFive));
    EXPECT_TRUE(preview.active());
    EXPECT_TRUE(shows(withPaletteCopied(before, 1, 4)));
    EXPECT_EQ(m_form->windowTitle(),
              QString::fromUtf8("Spritesheet Editor Beta — hero.bmp — preview"));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(fileIdOf(m_path), inode);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());

    // Esc ends the preview and puts the unedited sheet back on screen.
    keys(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(preview.active());
    EXPECT_TRUE(shows(before));
    EXPECT_EQ(m_form->windowTitle(), QString::fromUtf8("Spritesheet Editor Beta — hero.bmp"));
    EXPECT_EQ(onDisk(), before);
}

TEST_F(SheetPreviewTest, AReloadEndsThePreviewAndShowsTheFile) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    ASSERT_TRUE(feature<ui::SheetPreview>().show(copyTwoToFive));
    const Bytes changed = otherSheet();
    writeBytes(m_path, changed);
    // Reading the changed file ends the preview, and the window shows the file's new bytes.
    m_form->ReloadSheetView();
    m_form->RefreshSwatches();
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(m_form->windowTitle(), QString::fromUtf8("Spritesheet Editor Beta — hero.bmp"));
    EXPECT_TRUE(shows(changed));
}

TEST_F(SheetPreviewTest, NothingIsShownWithoutASheetOrWhenTheChangeRefuses) {
    ui::SheetPreview& preview = feature<ui::SheetPreview>();
    // No sheet is loaded yet, so show() refuses.
    EXPECT_FALSE(preview.show(copyTwoToFive));
    EXPECT_FALSE(preview.active());

    // A whole bitmap with bytes after its pixels: shown, but no Sheet. (A file cut short is
    // refused instead, and the window keeps the sheet it had.)
    Bytes notASheet = makeSheet();
    notASheet.resize(notASheet.size() + 100);
    loadSheet(makeSheet(), "hero.bmp");
    // A preview works on what the window holds of the file, which follows the outside change.
    writeBytes(m_path, notASheet);
    // Waits until the window has picked up the outside change to the file.
    ASSERT_TRUE(eventually([&] { return !m_form->document().isSheet(); }));
    EXPECT_FALSE(preview.show(copyTwoToFive));
    EXPECT_EQ(m_form->windowTitle(), QString::fromUtf8("Spritesheet Editor Beta — hero.bmp"));
    writeBytes(m_path, makeSheet());
    // An edit that throws makes show() return false and shows no message box.
    EXPECT_FALSE(
        preview.show(sheet::SheetEdit([](std::span<std::uint8_t>, sheet::SheetEdit::Scratch) {
            throw std::runtime_error("no");
        })));
    EXPECT_FALSE(preview.active());
    EXPECT_TRUE(m_messages.isEmpty());
}

// A question or a notice that comes up while a preview is shown asks about the file, and its
// title carries the window's without the preview's mark.
TEST_F(SheetPreviewTest, BoxesOverAPreviewAreTitledWithoutItsMark) {
    loadSheet(makeSheet(), "hero.bmp");
    ASSERT_TRUE(feature<ui::SheetPreview>().show(copyTwoToFive));
    ASSERT_TRUE(m_form->windowTitle().endsWith(ui::previewTitleMark()));
    const QString expected = QString::fromUtf8("Spritesheet Editor Beta — hero.bmp");

    QStringList titles;
    // A zero timer fires once the modal box's own event loop is running; it records the box's
    // title and closes it with Esc. It must be set before each call that blocks.
    const auto takeTitle = [&titles] {
        QTimer::singleShot(0, [&titles] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            titles << box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
    };
    takeTitle();
    ui::ForeignSheet::askInBox(*m_form, "?", ui::ForeignSheet::Offer{});
    takeTitle();
    ui::OutsideChangeReload::askOrderInBox(*m_form, "?");
    ui::WindowNotice notice(*m_form);
    notice.show("!");
    // notice.show() returns while its box is still open, so the box's title is read directly.
    auto* shown = m_form->findChild<QMessageBox*>("notice");
    ASSERT_NE(shown, nullptr);
    titles << shown->windowTitle();
    shown->close();
    EXPECT_EQ(titles, QStringList({expected, expected, expected}));
}

}  // namespace
