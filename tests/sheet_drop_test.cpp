#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/dialogs/window_notice.h"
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

// Drags the file at `path` onto the window and drops it there; whether the window took the drop.
bool dropOn(QWidget& window, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at(300, 400);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

// A file dropped while the window's notice or a question is open is not loaded under it, which
// would leave the box telling of a sheet no longer shown: it is refused with why, and dropped
// again once the box is closed, it loads.
TEST_F(SheetDropTest, ADropWhileABoxIsOpenIsRefusedWithWhy) {
    const Bytes first = makeSheet();
    loadSheet(first, "hero.bmp");
    const std::string other = m_folder.write("other.bmp", otherSheet());
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "question" : "notice");
        m_messages.clear();
        ui::WindowNotice notice(*m_form);
        QMessageBox asking(QMessageBox::Question, "Sheetpal", "?", QMessageBox::Cancel,
                           m_form.get());
        QWidget* box = nullptr;
        if (question) {
            asking.open();
            box = &asking;
        } else {
            notice.show("hero.bmp opened read-only");
            box = m_form->findChild<QMessageBox*>("notice");
        }
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());

        EXPECT_FALSE(dropOn(*m_form, other));
        ASSERT_TRUE(eventually([&] { return !m_messages.isEmpty(); }));
        EXPECT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].endsWith(
            "other.bmp: not loaded, since a box of the window is open; close it, then drop "
            "the file again"))
            << m_messages[0].toStdString();
        EXPECT_EQ(m_state.SheetPath, m_path);
        EXPECT_TRUE(shows(first));
        box->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dropOn(*m_form, other));
    EXPECT_EQ(m_state.SheetPath, other);
    EXPECT_TRUE(shows(otherSheet()));
}

}  // namespace
