#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/lost_sheet_save.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/window/window_menu.h"

namespace {

using namespace fixture;

using OutsideChangeReloadTest = FeatureTest;

TEST_F(OutsideChangeReloadTest, AnOutsideWriteReloadsTheViewAndTheSwatches) {
    loadSheet(makeSheet(), "hero.bmp");
    const Bytes outside = otherSheet();
    writeBytes(m_path, outside);
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(OutsideChangeReloadTest, TheWatchSurvivesOurOwnWriteBacks) {
    loadSheet(makeSheet(), "hero.bmp");
    // Each edit puts a new file in the sheet's place.
    click("palette4");
    click("Button9");
    const Bytes outside = otherSheet();
    writeBytes(m_path, outside);
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
}

TEST_F(OutsideChangeReloadTest, AnOutsideRenameOverTheSheetReloadsToo) {
    loadSheet(makeSheet(), "hero.bmp");
    const Bytes outside = otherSheet();
    const std::string temp = m_folder.file("hero.bmp.new");
    writeBytes(temp, outside);
    std::filesystem::rename(temp, m_path);
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
}

// Another program's palette copy changes colours, not their order, though every colour is still
// somewhere in the table: one plain step, asked about nothing, that Ctrl+Z and Ctrl+Y go through.
TEST_F(OutsideChangeReloadTest, AnotherProgramsPaletteCopyIsOnePlainStepWithNoQuestion) {
    const Bytes sample = sheet::makeSampleSheet();
    loadSheet(sample, "hero.bmp");
    std::ostringstream out, err;
    ASSERT_EQ(cli::runCli({"copy-palette", "3", "1", m_path}, out, err), 0) << err.str();
    const Bytes copied = withPaletteCopied(sample, 2, 0);
    ASSERT_EQ(onDisk(), copied);
    ASSERT_TRUE(eventually([&] { return shows(copied); }));
    EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
    auto& history = feature<ui::UndoActions>();
    EXPECT_EQ(history.history().undoSteps(), 1u);
    EXPECT_EQ(history.undoAction()->text(), "Undo Changed by another program");

    undoKey();
    EXPECT_EQ(onDisk(), sample);
    EXPECT_TRUE(shows(sample));
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), copied);
    EXPECT_TRUE(shows(copied));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

// A load reads its file once, before anything changes: when that read fails, the sheet loaded
// before stays loaded, with its history and its watch, so an outside change of it still shows.
TEST_F(OutsideChangeReloadTest, AFailedLoadKeepsTheSheetItsHistoryAndItsWatch) {
    const std::string first = loadSheet(makeSheet(), "first.bmp");
    click("palette3");
    ASSERT_TRUE(feature<ui::UndoActions>().history().canUndo());
    const Bytes firstEdited = readBytes(first);
    writeBytes(m_path, otherSheet());

    m_state.Files.failStep(1, EIO);
    loadFile(m_path);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_state.SheetPath, first);
    EXPECT_TRUE(feature<ui::UndoActions>().history().canUndo());
    EXPECT_EQ(feature<ui::OutsideChangeReload>().watchedPath(),
              QDir::fromNativeSeparators(QString::fromStdString(first)));
    EXPECT_EQ(m_form->document().bytes(), firstEdited);
    EXPECT_TRUE(shows(firstEdited));

    const Bytes fixedUp = otherSheet();
    writeBytes(first, fixedUp);
    EXPECT_TRUE(eventually([&] { return shows(fixedUp); }));
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join("\n").toStdString();
}

// A sheet deleted while open is named so in both titles, and the bytes the window still holds
// are saved as a file of the user's, which is then the sheet, edited as any other.
TEST_F(OutsideChangeReloadTest, ADeletedSheetIsNamedSoAndSavedAs) {
    loadSheet(makeSheet(), "hero.bmp");
    click("palette4");
    const Bytes edited = onDisk();
    feature<ui::ShowVariants>().open();
    std::filesystem::remove(m_path);
    ASSERT_TRUE(eventually([&] { return !m_notices.isEmpty(); }));
    EXPECT_EQ(m_form->windowTitle(),
              QString::fromUtf8("Spritesheet Editor Beta — hero.bmp (deleted)"));
    EXPECT_EQ(feature<ui::ShowVariants>().board().windowTitle(),
              QString::fromUtf8("Variants — hero.bmp (deleted)"));
    EXPECT_TRUE(shows(edited));

    const std::string rescued = m_folder.file("rescued.bmp");
    QStringList suggested;
    feature<ui::LostSheetSave>().setSaveChooser([&](QWidget*, const QString& offered) {
        suggested << offered;
        return std::optional<QString>(QString::fromStdString(rescued));
    });
    m_windowPick = QString::fromUtf8("Save as…");
    feature<ui::WindowMenu>().showMenu(QPoint());
    ASSERT_EQ(m_windowMenus.size(), 1);
    EXPECT_NE(m_windowMenus[0].indexOf(QString::fromUtf8("Save as…")), -1)
        << m_windowMenus[0].toStdString();
    EXPECT_EQ(suggested, QStringList{QFileInfo(QString::fromStdString(m_path)).absoluteFilePath()});
    EXPECT_EQ(readBytes(rescued), edited);
    EXPECT_EQ(m_state.SheetPath, rescued);
    EXPECT_EQ(m_form->windowTitle(), QString::fromUtf8("Spritesheet Editor Beta — rescued.bmp"));
    EXPECT_TRUE(shows(edited));
    click("palette5");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    EXPECT_EQ(readBytes(rescued), withPalettesOn(edited, 4, 12, 0));

    // With a sheet loaded there is nothing to rescue: the menu leaves it out.
    m_windowPick.clear();
    feature<ui::WindowMenu>().showMenu(QPoint());
    ASSERT_EQ(m_windowMenus.size(), 2);
    EXPECT_EQ(m_windowMenus[1].indexOf(QString::fromUtf8("Save as…")), -1);
}

// A file that comes back where the deleted sheet was is noticed and offered as a load, which
// the answer takes or leaves.
TEST_F(OutsideChangeReloadTest, AFileBackWhereTheSheetWasIsOfferedAsALoad) {
    const Bytes back = otherSheet();
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "loaded" : "declined");
        m_questions.clear();
        m_notices.clear();
        loadSheet(makeSheet(), "hero.bmp");
        std::filesystem::remove(m_path);
        ASSERT_TRUE(eventually([&] { return !m_notices.isEmpty(); }));
        m_nextReturnAnswer = load;
        writeBytes(m_path, back);
        ASSERT_TRUE(eventually([&] { return !m_questions.isEmpty(); }));
        EXPECT_EQ(m_questions[0].toStdString(),
                  "A file is back where hero.bmp was deleted or moved from. Load it? The window "
                  "shows the sheet as it was until then, and edits wait for a load.");
        if (load) {
            ASSERT_TRUE(eventually([&] { return shows(back); }));
            EXPECT_EQ(m_state.SheetPath, m_path);
            EXPECT_EQ(m_form->windowTitle(),
                      QString::fromUtf8("Spritesheet Editor Beta — hero.bmp"));
        } else {
            EXPECT_TRUE(m_state.SheetPath.empty());
            EXPECT_TRUE(shows(makeSheet()));
            EXPECT_EQ(m_form->windowTitle(),
                      QString::fromUtf8("Spritesheet Editor Beta — hero.bmp (deleted)"));
        }
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

}  // namespace
