#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QTest>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"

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
    EXPECT_EQ(feature<ui::OutsideChangeReload>().watchedPath(), QString::fromStdString(first));
    EXPECT_EQ(m_form->document().bytes(), firstEdited);
    EXPECT_TRUE(shows(firstEdited));

    const Bytes fixedUp = otherSheet();
    writeBytes(first, fixedUp);
    EXPECT_TRUE(eventually([&] { return shows(fixedUp); }));
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join("\n").toStdString();
}

}  // namespace
