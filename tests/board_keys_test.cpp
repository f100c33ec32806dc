#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cstdio>
#include <string>

#include "tests/board_fixture.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"
#include "ui/window/window_menu.h"

// The variant board takes the window's keys and menu: its edits' undo and redo, help and quit
// work on the board, Esc and Ctrl+W close it, a right click opens the board's entries above the
// window's, and its tiles and controls say what they are and read out the pixel pointed at.
namespace {

using namespace fixture;
using Kind = sheet::VariantKind;

using BoardKeysTest = BoardTest;

void rightClick(QWidget* widget, QPoint point) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
}

// "#3A7FC2".
std::string hex(QRgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", qRed(colour), qGreen(colour), qBlue(colour));
    return text;
}

// The first picture pixel of `bytes` whose byte is on palette `palette` (0-15) or not on it.
QPoint pixelOnPalette(const Bytes& bytes, int palette, bool on) {
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            if ((pixelAt(bytes, x, y) >> 4 == palette) == on) {
                return {x, y};
            }
        }
    }
    ADD_FAILURE() << "no such pixel";
    return {};
}

TEST_F(BoardKeysTest, TheWindowsKeysWorkOnTheBoardAndEscAndCtrlWCloseIt) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    click("palette3");
    const Bytes edited = withPalettesOn(before, 2, 10, 0);
    ASSERT_EQ(onDisk(), edited);
    openBoard();
    activateBoard();

    boardKeys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), before);
    settle();
    EXPECT_EQ(tileDrawn(Kind::Sprite, 1), boardSprite(before, 1));
    boardKeys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), edited);
    boardKeys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(onDisk(), edited);
    boardKeys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), before);

    // F1 opens the manual; with none beside the program, it shows the keys, the board's among them.
    boardKeys(Qt::Key_F1);
    EXPECT_EQ(m_openedManuals.size(), 1);
    EXPECT_TRUE(m_boxes.empty());
    feature<ui::WindowMenu>().setProgramFolder(QString::fromStdString(m_folder.path()));
    boardKeys(Qt::Key_F1);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].contains("<td>Esc, Ctrl+W</td><td>Close the board</td>"))
        << m_boxes[0].toStdString();

    // The board's own keys still work beside the window's.
    boardKeys(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 2);

    boardKeys(Qt::Key_Escape);
    EXPECT_FALSE(board().isVisible());
    EXPECT_TRUE(m_form->isVisible());
    openBoard();
    activateBoard();
    boardKeys(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(board().isVisible());
    EXPECT_TRUE(m_form->isVisible());

    openBoard();
    activateBoard();
    boardKeys(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

TEST_F(BoardKeysTest, ARightClickOpensTheBoardsEntriesAboveTheWindowsMenu) {
    loadSheet(makeSheet(), "hero.bmp");
    click("palette2");
    // The window's own menu, as a right click on its free area opens it.
    rightClick(m_form.get(), QPoint(590, 520));
    ASSERT_EQ(m_windowMenus.size(), 1);
    const QString windowMenu = m_windowMenus[0];
    ASSERT_TRUE(windowMenu.contains("Undo Switch to palettes 2-10 [Ctrl+Z]"))
        << windowMenu.toStdString();

    openBoard();
    m_windowPick = "Zoom in";
    rightClick(boardTile(Kind::Sprite, 3), QPoint(20, 30));
    ASSERT_EQ(m_windowMenus.size(), 2);
    const QString boardPart = QString::fromUtf8(
        "Zoom in [Ctrl++]\nZoom out [Ctrl+-]\nZoom 1× [Ctrl+0]\nPixel grid [Ctrl+G]\n--\n"
        "Whole sheet\nCostumes and portraits\nCostumes only\nPortraits only\n--\n"
        "Save picture…\n--\nClose the board [Esc]\n--\n");
    EXPECT_EQ(m_windowMenus[1], boardPart + windowMenu) << m_windowMenus[1].toStdString();
    EXPECT_EQ(board().zoom(), 2);

    // On the list below the tiles too; its Undo is the window's.
    m_windowPick = "Undo Switch to palettes 2-10";
    rightClick(board().findChild<QListWidget*>("alikeList"), QPoint(5, 5));
    ASSERT_EQ(m_windowMenus.size(), 3);
    EXPECT_EQ(onDisk(), makeSheet());

    // The Menu key and Shift+F10 open it as well.
    activateBoard();
    m_windowPick.clear();
    boardKeys(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(m_windowMenus.size(), 4);
    EXPECT_TRUE(m_windowMenus[3].startsWith(boardPart)) << m_windowMenus[3].toStdString();
    boardKeys(Qt::Key_Menu);
    EXPECT_EQ(m_windowMenus.size(), 5);
}

TEST_F(BoardKeysTest, TilesAndControlsSayWhatTheyAreAndReadOutThePixelPointedAt) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    for (const char* name : {"visionBox", "severitySlider", "severityLabel", "zoomLabel", "zoomIn",
                             "zoomOut", "wholeSheet", "savePicture", "writeRelease", "alikeList"}) {
        auto* control = board().findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->toolTip().isEmpty()) << name;
    }
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(boardTile(Kind::Sprite, n)->toolTip().startsWith(QString("S%1: ").arg(n)));
        EXPECT_TRUE(boardTile(Kind::Portrait, n)->toolTip().startsWith(QString("P%1: ").arg(n)));
    }

    board().setZoom(2);
    settle();
    ui::VariantTile* s3 = boardTile(Kind::Sprite, 3);
    const auto pointAt = [&](QPoint pixel) { return s3->pictureRect().topLeft() + pixel * 2; };
    // A pixel on palette 1 shows S3's own palette, 3, in its place; another its own palette.
    const Bytes s3Bytes = withPaletteCopied(bytes, 2, 0);
    const QPoint onFirst = pixelOnPalette(bytes, 0, true);
    const QPoint offFirst = pixelOnPalette(bytes, 0, false);
    for (const QPoint pixel : {onFirst, offFirst}) {
        const std::uint8_t byte = pixelAt(bytes, pixel.x(), pixel.y());
        const int palette = byte >> 4 == 0 ? 3 : (byte >> 4) + 1;
        const std::string expected =
            "S3 · x " + std::to_string(pixel.x()) + ", y " + std::to_string(pixel.y()) +
            ": palette " + std::to_string(palette) + ", colour " + std::to_string(byte & 15) +
            ": " + hex(entryColour(s3Bytes, byte));
        EXPECT_EQ(toolTipAt(s3, pointAt(pixel) + QPoint(1, 1)).toStdString(), expected);
    }
    // As the vision shows it.
    board().setVision(sheet::Vision::Deuteranopia);
    settle();
    const std::uint8_t byte = pixelAt(bytes, onFirst.x(), onFirst.y());
    EXPECT_TRUE(toolTipAt(s3, pointAt(onFirst))
                    .endsWith(QString::fromStdString(
                        ": " + hex(deuteranopeSees(entryColour(s3Bytes, byte))))));
    // On the frame, the tile's own sentence.
    EXPECT_EQ(toolTipAt(s3, QPoint(0, 0)), sentence(s3->toolTip()));
}

}  // namespace
