#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <cerrno>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/outside_change_reload.h"
#include "ui/swatch_panel.h"
#include "ui/undo_actions.h"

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

// A load whose swatch read fails after the file has become SheetPath: the history and the watch
// still move to the new file, so that an undo cannot touch it and an outside fix shows.
TEST_F(OutsideChangeReloadTest, AFailedSwatchReadAfterTheNewPathStillMovesHistoryAndWatch) {
    const std::string first = loadSheet(makeSheet(), "first.bmp");
    click("palette3");
    ASSERT_TRUE(m_form->undoActions().history().canUndo());
    const Bytes second = otherSheet();
    writeBytes(m_path, second);

    // The next file step, the swatches' read of the new file, fails.
    m_state.Files.failStep(1, EIO);
    loadFile(m_path);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_FALSE(m_form->undoActions().history().canUndo());
    EXPECT_FALSE(m_form->undoActions().undoAction()->isEnabled());
    EXPECT_EQ(m_form->outsideChangeReload().watchedPath(), QString::fromStdString(m_path));
    ASSERT_TRUE(m_form->outsideChangeReload().knownBytes().has_value());
    EXPECT_EQ(*m_form->outsideChangeReload().knownBytes(), second);

    // Undo does nothing to either file.
    const Bytes firstNow = readBytes(first);
    undoKey();
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(onDisk(), second);
    EXPECT_EQ(readBytes(first), firstNow);

    // Another program changes the new file: the window shows it.
    const Bytes fixedUp = makeSheet();
    writeBytes(m_path, fixedUp);
    EXPECT_TRUE(eventually([&] { return shows(fixedUp); }));
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join("\n").toStdString();
}

}  // namespace
