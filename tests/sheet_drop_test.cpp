#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

using SheetDropTest = FeatureTest;

TEST_F(SheetDropTest, ADroppedFileLoadsLikeTheLoadCommand) {
    const Bytes bytes = makeSheet();
    writeBytes(m_path, bytes);
    drop(QString::fromStdString(m_path));
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_TRUE(shows(bytes));
    EXPECT_EQ(QDir::currentPath(), QFileInfo(QString::fromStdString(m_path)).absolutePath());
    EXPECT_TRUE(m_startFolders.isEmpty()) << "a drop asks for no file";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(SheetDropTest, ADroppedNonPictureFailsAsTheLoadCommandDoes) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    const std::string junk = m_folder.file("notes.bmp");
    writeBytes(junk, Bytes{'h', 'e', 'l', 'l', 'o'});

    loadFile(junk);
    ASSERT_EQ(m_messages.size(), 1);
    drop(QString::fromStdString(junk));
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages[1], m_messages[0]);
    EXPECT_EQ(m_state.SheetPath, m_path) << "the loaded sheet stays";
    EXPECT_TRUE(shows(bytes));
}

TEST_F(SheetDropTest, CtrlORunsTheLoadCommand) {
    const Bytes bytes = makeSheet();
    writeBytes(m_path, bytes);
    m_nextChoice = QString::fromStdString(m_path);
    keys(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_startFolders.size(), 1);
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_TRUE(shows(bytes));
}

}  // namespace
