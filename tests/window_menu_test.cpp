/*
 * Tests the editor window's title, its context menu and the commands in that menu, and locates the
 * built user manual. Most tests set m_windowPick, then right-click the window. The fixture's menu
 * stub records the menu's text and triggers that entry, and the stubbed boxes, questions and
 * manual opener record what each command did. Results are read from the title, the document, the
 * file on disk and the recorded lists.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <string>

#include "tests/bmp_fixture.h"
#include "tests/feature_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/dialogs/board_release.h"
#include "ui/document/loaded_sheet.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/usage_highlight.h"
#include "ui/window/tform1.h"
#include "ui/window/user_manual.h"
#include "ui/window/window_menu.h"

namespace {

using namespace fixture;

// The title when no file is loaded.
const QString kCaption = QString::fromUtf8("Spritesheet Editor Beta");

class WindowMenuTest : public FeatureTest {
protected:
    // Right-clicks `widget` at `point`, as a mouse would.
    void rightClick(QWidget* widget, QPoint point) {
        // The event is sent directly with a mouse reason. sendEvent delivers it synchronously, so
        // the menu stub has already run when rightClick returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
    }

    QString title() const { return m_form->windowTitle(); }
};

TEST_F(WindowMenuTest, TheTitleNamesTheFileThroughLoadsDropsOutsideChangesAndPreviews) {
    EXPECT_EQ(title(), kCaption);
    loadSheet(makeSheet(), "hero.bmp");
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — hero.bmp"));

    // A preview keeps the name and says so at the end; its end takes the mark away.
    QTest::mouseMove(control<QPushButton>("palette2"));
    // The preview is waited for rather than checked at once.
    ASSERT_TRUE(eventually([&] { return m_form->document().previewShown(); }));
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — hero.bmp — preview"));
    keys(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — hero.bmp"));

    const std::string villain = m_folder.write("villain.bmp", otherSheet());
    drop(QString::fromStdString(villain));
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — villain.bmp"));

    // Changed by another program, the file keeps its name in the title.
    const Bytes outside = makeSheet();
    writeBytes(villain, outside);
    // The other program's change is waited for until the document holds the new bytes.
    ASSERT_TRUE(eventually([&] { return m_form->document().bytes() == outside; }));
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — villain.bmp"));

    // A load that fails leaves the title with the file still loaded.
    const std::string broken = m_folder.write("broken.bmp", Bytes{'B', 'M', 1, 2});
    loadFile(broken);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — villain.bmp"));
}

TEST_F(WindowMenuTest, ListsEveryCommandWithItsKey) {
    // Settings start empty, so there are no recent sheets yet and the entry is disabled.
    rightClick(m_form.get(), {590, 400});
    ASSERT_EQ(m_windowMenus.size(), 1);
    const QString expected = QString::fromUtf8(
                                 "Load a spritesheet [Ctrl+O]\n"
                                 "Recent sheets (disabled)\n"
                                 "--\n"
                                 "Undo [Ctrl+Z] (disabled)\n"
                                 "Redo [%1] (disabled)\n"
                                 "--\n"
                                 "Show variants… [Ctrl+Shift+V]\n"
                                 "Write release…\n"
                                 "Make distinct… [Ctrl+Shift+D]\n"
                                 "--\n"
                                 "Sheetpal help [F1]\n"
                                 "Keyboard shortcuts\n"
                                 "About Sheetpal\n"
                                 "--\n"
                                 "Quit [Ctrl+Q]")
                                 .arg(QKeySequence::keyBindings(QKeySequence::Redo)
                                          .value(0, QKeySequence(Qt::CTRL | Qt::Key_Y))
                                          .toString());
    EXPECT_EQ(m_windowMenus[0], expected);
}

TEST_F(WindowMenuTest, OpensOnTheSheetViewTheFreeAreaAButtonAndByKeyboard) {
    loadSheet(makeSheet(), "hero.bmp");
    rightClick(sheetView(), {100, 100});
    rightClick(control<QWidget>("Panel1"), {10, 10});
    rightClick(m_form.get(), {300, 400});
    rightClick(control<QPushButton>("Button9"), {5, 5});
    // Below the swatch grid a panel has no palette: the window's menu.
    rightClick(panel("Image2"), {10, 192});
    // Each of the five right clicks opened the window's menu.
    EXPECT_EQ(m_windowMenus.size(), 5);

    control<QPushButton>("Load")->setFocus();
    // With the focus on a button, both the Menu key and Shift+F10 open the window's menu, which
    // brings the count to 7.
    keys(Qt::Key_Menu, Qt::NoModifier);
    keys(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(m_windowMenus.size(), 7);
    // A right click on a palette is that palette's menu, not the window's.
    contextMenu("Image2", {10, 10}, QString());
    EXPECT_EQ(m_windowMenus.size(), 7);
    // The palette menu is recorded by the other fixture's list, not by m_windowMenus.
    EXPECT_EQ(m_menus.size(), 1);
}

TEST_F(WindowMenuTest, UndoAndRedoNameTheStepTheyTake) {
    loadSheet(makeSheet(), "hero.bmp");
    // Dragging inside the palette panel copies a palette, and the menu names that step.
    QTest::mousePress(panel("Image2"), Qt::LeftButton, {}, {40, 50});
    QTest::mouseRelease(panel("Image2"), Qt::LeftButton, {}, {40, 170});
    rightClick(m_form.get(), {590, 400});
    ASSERT_EQ(m_windowMenus.size(), 1);
    EXPECT_TRUE(m_windowMenus[0].contains("\nUndo Copy palette 3 to 8 [Ctrl+Z]\n"))
        << m_windowMenus[0].toStdString();
    const Bytes copied = onDisk();

    m_windowPick = "Undo Copy palette 3 to 8";
    rightClick(m_form.get(), {590, 400});
    // Undo and redo show in the file on disk, not only in memory.
    EXPECT_EQ(onDisk(), makeSheet());
    // The menu was recorded before the pick ran, so it still offers the undo that was then
    // triggered.
    EXPECT_TRUE(m_windowMenus[1].contains("\nUndo Copy palette 3 to 8"));

    m_windowPick = "Redo Copy palette 3 to 8";
    rightClick(m_form.get(), {590, 400});
    EXPECT_EQ(onDisk(), copied);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(WindowMenuTest, LoadsARecentSheetAndLeavesOutTheOnesGone) {
    const std::string hero = loadSheet(makeSheet(), "hero.bmp");
    const std::string villain = loadSheet(otherSheet(), "villain.bmp");
    const std::string gone = loadSheet(makeSheet(), "gone.bmp");
    // gone.bmp was loaded last but no longer exists, so the list numbers villain first and hero
    // second.
    std::filesystem::remove(gone);

    m_windowPick = "&2 " + QDir::toNativeSeparators(QString::fromStdString(hero));
    rightClick(m_form.get(), {590, 400});
    ASSERT_EQ(m_windowMenus.size(), 1);
    const QStringList lines = m_windowMenus[0].split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], "Recent sheets");
    EXPECT_EQ(lines[2], "  &1 " + QDir::toNativeSeparators(QString::fromStdString(villain)));
    EXPECT_EQ(lines[3], m_windowPick.prepend("  "));
    EXPECT_EQ(lines[4], "--");
    EXPECT_EQ(m_state.SheetPath, hero);
    EXPECT_EQ(title(), kCaption + QString::fromUtf8(" — hero.bmp"));
}

TEST_F(WindowMenuTest, OffersNormalizeOnlyForAFileThatIsNoSheet) {
    loadSheet(makeSheet(), "hero.bmp");
    rightClick(m_form.get(), {590, 400});
    EXPECT_FALSE(m_windowMenus[0].contains(QString::fromUtf8("Normalize this file…")));

    // A 200-colour picture with a 124-byte header, as GIMP writes one.
    bmp_fixture::Layout layout;
    layout.infoSize = 124;
    layout.coloursUsed = 200;
    // Opened as it is, the picture stays a non-sheet document, which is the case in which the menu
    // offers normalizing.
    m_nextAnswer = ui::ForeignSheet::Answer::OpenAsItIs;
    const std::string picture =
        m_folder.write("other.bmp", bmp_fixture::encode(bmp_fixture::makePicture(200), layout));
    loadFile(picture);
    ASSERT_FALSE(m_form->document().isSheet());
    ASSERT_EQ(m_questions.size(), 1);

    // Normalizing asks the same question again, and answering Rewrite turns the document into a
    // sheet.
    m_nextAnswer = ui::ForeignSheet::Answer::Rewrite;
    m_windowPick = QString::fromUtf8("Normalize this file…");
    rightClick(m_form.get(), {590, 400});
    EXPECT_TRUE(m_windowMenus[1].contains(QString::fromUtf8("\nNormalize this file…\n")));
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_TRUE(m_form->document().isSheet()) << m_messages.join("\n").toStdString();
}

TEST_F(WindowMenuTest, HelpAboutAndQuitAnswerTheirKeys) {
    // F1 opens the manual the build made beside the programs, as Linux installs it.
    keys(Qt::Key_F1, Qt::NoModifier);
    // When the manual exists, F1 opens it and shows no box.
    EXPECT_TRUE(m_boxes.isEmpty());
    ASSERT_EQ(m_openedManuals.size(), 1);
    const QString manual = m_openedManuals[0].toLocalFile();
    EXPECT_EQ(
        QFileInfo(manual).canonicalFilePath(),
        QFileInfo(QCoreApplication::applicationDirPath() + "/../share/doc/sheetpal/README.html")
            .canonicalFilePath());

    m_windowPick = "Keyboard shortcuts";
    rightClick(m_form.get(), {590, 400});
    ASSERT_EQ(m_boxes.size(), 1);
    for (const char* key : {"Ctrl+O", "Ctrl+Z", "Ctrl+Shift+V", "Ctrl+Shift+D", "Shift+F10", "F1",
                            "Ctrl+Q", "Esc", "Enter", "Shift+Space", "Ctrl+C", "Ctrl+V"}) {
        EXPECT_TRUE(m_boxes[0].contains(QString::fromLatin1(key))) << key;
    }

    m_windowPick = "About Sheetpal";
    rightClick(m_form.get(), {590, 400});
    ASSERT_EQ(m_boxes.size(), 2);
    // The Qt version is the one the program runs with, read at run time.
    EXPECT_TRUE(m_boxes[1].contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(m_boxes[1].contains("LGPL"));
    EXPECT_TRUE(m_boxes[1].contains("Expat"));
    EXPECT_TRUE(m_boxButtons.contains("About Qt"));

    ASSERT_TRUE(m_form->isVisible());
    keys(Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q closes the window, which leaves it hidden.
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(WindowMenuTest, TheManualIsFoundBesideTheProgramOrAsLinuxInstallsIt) {
    // Windows: C:\...\Sheetpal\README.html; Linux: /usr/bin and /usr/share/doc/sheetpal.
    const std::string windows = m_folder.file("Sheetpal");
    const std::string unixPrefix = m_folder.file("usr");
    for (const std::string& folder :
         {windows, unixPrefix + "/bin", unixPrefix + "/share/doc/sheetpal"}) {
        std::filesystem::create_directories(folder);
    }
    writeBytes(windows + "/README.html", {'<', 'p', '>'});
    writeBytes(unixPrefix + "/share/doc/sheetpal/README.html", {'<', 'p', '>'});
    const auto canonical = [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    };
    // With README.html in the program's own folder, that file is the manual.
    EXPECT_EQ(canonical(ui::userManualPath(QString::fromStdString(windows)).toStdString()),
              canonical(windows + "/README.html"));
    // From a bin folder, the manual is looked up under the sibling share/doc/sheetpal folder.
    EXPECT_EQ(
        canonical(ui::userManualPath(QString::fromStdString(unixPrefix + "/bin")).toStdString()),
        canonical(unixPrefix + "/share/doc/sheetpal/README.html"));
    // A folder with neither layout gives an empty path.
    EXPECT_TRUE(ui::userManualPath(QString::fromStdString(m_folder.path())).isEmpty());

    // Without one, F1 shows the keys and says where the manual was looked for.
    feature<ui::WindowMenu>().setProgramFolder(QString::fromStdString(m_folder.path()));
    keys(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(m_openedManuals.isEmpty());
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].contains("README.html, is not beside the program"))
        << m_boxes[0].toStdString();
    EXPECT_TRUE(m_boxes[0].contains("Ctrl+Shift+V"));
}

TEST_F(WindowMenuTest, TheBuiltManualIsTheReadmeWithItsPagesAndPictures) {
    const QString manual = ui::userManualPath(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(manual.isEmpty());
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // What the zip's short README left out: the board, the release's folders, palette files.
    for (const char* part : {"<h1", "variant board", "raw demo", "release/", "JASC", "<table>"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    }
    // Every page and picture it names is there beside it.
    const QDir folder = QFileInfo(manual).dir();
    // Captures every href or src value that is neither an http(s) link nor an in-page anchor, up
    // to any '#'. For "page.html#part", the check is on "page.html".
    const QRegularExpression named(QStringLiteral("(?:href|src)=\"(?!https?:|#)([^\"#]+)"));
    int found = 0;
    for (const QRegularExpressionMatch& match : named.globalMatch(text)) {
        EXPECT_TRUE(QFileInfo(folder.filePath(match.captured(1))).isFile())
            << match.captured(1).toStdString();
        ++found;
    }
    // At least eight local pages or pictures must be referenced.
    EXPECT_GE(found, 8);
}

TEST_F(WindowMenuTest, TheVariantBoardsEntriesOpenItAndWriteTheRelease) {
    ui::ShowVariants& variants = feature<ui::ShowVariants>();
    QStringList asked;
    ui::BoardRelease::Dialogs dialogs;
    // The folder is asked for first; cancelling it writes nothing.
    dialogs.chooseFolder = [&](QWidget*, const QString& start) -> std::optional<QString> {
        asked << start;
        return std::nullopt;
    };
    variants.board().release().setDialogs(dialogs);

    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(variants.board().isVisible());
    // Hidden again, so that the menu entry's effect can be seen.
    variants.board().hide();
    m_windowPick = QString::fromUtf8("Show variants…");
    rightClick(m_form.get(), {590, 400});
    EXPECT_TRUE(variants.board().isVisible());
    m_windowPick = QString::fromUtf8("Write release…");
    rightClick(m_form.get(), {590, 400});
    EXPECT_EQ(asked.size(), 1);
    // A cancelled release reports no failure.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

}  // namespace
