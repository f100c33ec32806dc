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

// Drags the file at `path` onto `target` at `at` and drops it there; whether the drop was taken.
bool dropOn(QWidget& target, const std::string& path, QPoint at = QPoint(300, 400)) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

// The window's notice, or a question, open over the window; `box` is the one open.
struct BoxOver {
    BoxOver(QWidget& window, bool question)
        : notice(window),
          asking(QMessageBox::Question, "Sheetpal", "?", QMessageBox::Cancel, &window) {
        if (question) {
            asking.open();
            box = &asking;
        } else {
            notice.show("hero.bmp opened read-only");
            box = window.findChild<QMessageBox*>("notice");
        }
    }

    ui::WindowNotice notice;
    QMessageBox asking;
    QWidget* box = nullptr;
};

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
        const BoxOver over(*m_form, question);
        QWidget* box = over.box;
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

// A palette file dropped on a palette's swatch rows while a box is open is not imported under
// it either: refused with why, the sheet's bytes as they were; dropped again once the box is
// closed, it is imported there.
TEST_F(SheetDropTest, APaletteFileDroppedOnTheSwatchesWhileABoxIsOpenIsRefusedWithWhy) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const std::string hexFile = m_folder.write("one.hex", textBytes("123456\n"));
    // Palette 3's first colour, entry 32, as the colour table stores it: blue, green, red.
    Bytes imported = before;
    imported[entryAt(32)] = 0x56;
    imported[entryAt(32) + 1] = 0x34;
    imported[entryAt(32) + 2] = 0x12;
    ASSERT_NE(imported, before);
    ui::SwatchPanel& swatches = *panel("Image2");
    // Within palette 3's rows, pixel rows 48-71.
    const QPoint rows(30, 50);
    const QStringList notices = m_notices;
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "question" : "notice");
        m_messages.clear();
        const BoxOver over(*m_form, question);
        ASSERT_NE(over.box, nullptr);
        ASSERT_TRUE(over.box->isVisible());

        EXPECT_FALSE(dropOn(swatches, hexFile, rows));
        ASSERT_TRUE(eventually([&] { return !m_messages.isEmpty(); }));
        EXPECT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].endsWith(
            "one.hex: not imported, since a box of the window is open; close it, then drop the "
            "file again"))
            << m_messages[0].toStdString();
        EXPECT_EQ(onDisk(), before);
        EXPECT_TRUE(shows(before));
        EXPECT_EQ(m_state.SheetPath, m_path);
        EXPECT_EQ(m_notices, notices) << "no import told of";
        over.box->close();
        QCoreApplication::processEvents();
    }
    m_messages.clear();
    EXPECT_TRUE(dropOn(swatches, hexFile, rows));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    EXPECT_EQ(onDisk(), imported);
    EXPECT_TRUE(shows(imported));
    EXPECT_EQ(m_state.SheetPath, m_path);
}

}  // namespace
