#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "sheet/sample_sheet.h"
#include "tests/board_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"

// What the board's tiles show of the sheet: every device pixel a sheet pixel's colour at every
// zoom with the grid off, the grid only between whole blocks from 6x when switched on, the zoom
// about the pointer or the view's middle, the kind of a dragged region first, and the region
// and the grid as they were left.
namespace {

using namespace fixture;
using Kind = sheet::VariantKind;

constexpr QRgb kGrid = 0xFF404040;

class BoardViewTest : public BoardTest {
protected:
    QScrollArea* scroll() { return board().findChild<QScrollArea*>("tiles"); }

    void rightClick(QWidget* widget, QPoint point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
    }

    void ctrlWheel(QPoint at, int delta) {
        QWheelEvent event(QPointF(at), viewport()->mapToGlobal(QPointF(at)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(viewport(), &event);
    }

    // Scrolls the view so that sheet pixel `pixel` of `tile` lies under viewport point `at`.
    void scrollTo(ui::VariantTile* tile, QPoint pixel, QPoint at) {
        const QPoint onCanvas = tile->mapTo(scroll()->widget(), tile->pixelRect(pixel).center());
        scroll()->horizontalScrollBar()->setValue(onCanvas.x() - at.x());
        scroll()->verticalScrollBar()->setValue(onCanvas.y() - at.y());
        settle();
    }

    // The tile and its sheet pixel under viewport point `at`.
    std::pair<ui::VariantTile*, QPoint> under(QPoint at) {
        QWidget* widget = viewport()->childAt(at);
        auto* tile = qobject_cast<ui::VariantTile*>(widget);
        if (tile == nullptr) {
            return {nullptr, {}};
        }
        return {tile, tile->picturePoint(tile->mapFrom(viewport(), at))};
    }
};

// With the grid off, the tiles at 4x and 8x: every pixel of a block is its sheet pixel's colour.
TEST_F(BoardViewTest, WithTheGridOffEveryTileIsExactAtFourAndEightTimes) {
    const Bytes bytes = sheet::makeSampleSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    EXPECT_FALSE(board().grid());
    const QRect sprites(100, 180, 24, 20);
    const QRect portraits(4, 10, 20, 16);
    board().setRegion(Kind::Sprite, sprites);
    board().setRegion(Kind::Portrait, portraits);
    for (const int zoom : {4, 8}) {
        board().setZoom(zoom);
        settle();
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(tileDrawn(Kind::Sprite, n),
                      enlargedPicture(boardSprite(bytes, n), sprites, zoom))
                << "S" << n << " at " << zoom;
            EXPECT_EQ(tileDrawn(Kind::Portrait, n),
                      enlargedPicture(boardPortrait(bytes, n), portraits, zoom))
                << "P" << n << " at " << zoom;
        }
    }
}

TEST_F(BoardViewTest, TheGridSwitchedOnDrawsLinesBetweenWholeBlocksFromSixTimes) {
    const Bytes bytes = sheet::makeSampleSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    // The bar's switch, the menu's entry and the key.
    auto* box = board().findChild<QAbstractButton*>("gridBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(board().grid());
    activateBoard();
    boardKeys(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(board().grid());
    EXPECT_FALSE(box->isChecked());
    m_windowPick = "Pixel grid";
    rightClick(boardTile(Kind::Sprite, 1), QPoint(10, 10));
    ASSERT_FALSE(m_windowMenus.isEmpty());
    EXPECT_TRUE(m_windowMenus.last().contains("Pixel grid [Ctrl+G]"))
        << m_windowMenus.last().toStdString();
    EXPECT_TRUE(board().grid());
    EXPECT_TRUE(box->isChecked());

    const QRect region(60, 150, 10, 8);
    board().setRegion(Kind::Sprite, region);
    const QImage expected = boardSprite(bytes, 2);
    for (int zoom = 1; zoom <= 8; ++zoom) {
        board().setZoom(zoom);
        settle();
        const QImage shown = tileDrawn(Kind::Sprite, 2);
        if (zoom < 6) {
            EXPECT_EQ(shown, enlargedPicture(expected, region, zoom)) << zoom;
            continue;
        }
        // Blocks of zoom x zoom pixels one line apart, the line between them only.
        const int pitch = zoom + 1;
        ASSERT_EQ(shown.size(), QSize(region.width() * pitch - 1, region.height() * pitch - 1));
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const bool line = x % pitch == zoom || y % pitch == zoom;
                const QRgb want =
                    line ? kGrid : expected.pixel(region.x() + x / pitch, region.y() + y / pitch);
                wrong += shown.pixel(x, y) == want ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "at " << zoom;
        // The pixel under a point of a block is that block's.
        ui::VariantTile* tile = boardTile(Kind::Sprite, 2);
        const QPoint origin = tile->pictureRect().topLeft();
        EXPECT_EQ(tile->picturePoint(origin + QPoint(3 * pitch + 1, 2 * pitch + zoom - 1)),
                  region.topLeft() + QPoint(3, 2));
    }
}

TEST_F(BoardViewTest, TheGridIsOffUntilSwitchedOnAndStaysAsItWasLeft) {
    EXPECT_FALSE(board().grid());
    board().setGrid(true);
    m_form->close();
    m_form.reset();
    sheet::WorkingState state;
    auto again = std::make_unique<ui::TForm1>(state);
    ui::VariantBoard& reopened = featureOf<ui::ShowVariants>(*again).board();
    EXPECT_TRUE(reopened.grid());
    EXPECT_TRUE(reopened.findChild<QAbstractButton*>("gridBox")->isChecked());
    reopened.setGrid(false);
    again->close();
    again.reset();
    sheet::WorkingState third;
    ui::TForm1 last(third);
    EXPECT_FALSE(featureOf<ui::ShowVariants>(last).board().grid());
}

TEST_F(BoardViewTest, CtrlWheelZoomsAboutThePointerAndTheKeysAboutTheMiddle) {
    const Bytes bytes = sheet::makeSampleSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    board().setZoom(2);
    settle();
    // Over S8's portrait area.
    ui::VariantTile* s8 = boardTile(Kind::Sprite, 8);
    const QPoint pixel(96, 215);
    const QPoint pointer(viewport()->width() * 2 / 3, viewport()->height() / 2);
    scrollTo(s8, pixel, pointer);
    ASSERT_EQ(under(pointer), std::pair(s8, pixel));

    ctrlWheel(pointer, 120);
    settle();
    EXPECT_EQ(board().zoom(), 3);
    EXPECT_EQ(under(pointer), std::pair(s8, pixel));
    // The pixels about it as whole blocks of the sheet's own colours, with no grid.
    const QRect around(pixel - QPoint(3, 3), QSize(7, 7));
    const QRect blocks =
        s8->pixelRect(around.topLeft()).united(s8->pixelRect(around.bottomRight()));
    EXPECT_EQ(grabbed(s8).copy(blocks), enlargedPicture(boardSprite(bytes, 8), around, 3));
    ctrlWheel(pointer, 240);
    settle();
    EXPECT_EQ(board().zoom(), 5);
    EXPECT_EQ(under(pointer), std::pair(s8, pixel));

    // The keys keep the pixel in the view's middle there.
    const QPoint middle = viewport()->rect().center();
    ui::VariantTile* s6 = boardTile(Kind::Sprite, 6);
    const QPoint other(130, 300);
    scrollTo(s6, other, middle);
    ASSERT_EQ(under(middle), std::pair(s6, other));
    activateBoard();
    boardKeys(Qt::Key_Plus, Qt::ControlModifier);
    settle();
    EXPECT_EQ(board().zoom(), 6);
    EXPECT_EQ(under(middle), std::pair(s6, other));
    boardKeys(Qt::Key_Minus, Qt::ControlModifier);
    settle();
    EXPECT_EQ(board().zoom(), 5);
    EXPECT_EQ(under(middle), std::pair(s6, other));
}

TEST_F(BoardViewTest, ARegionDraggedOnAPortraitShowsThePortraitsFirstAndEachKindAlone) {
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    board().setZoom(2);
    settle();
    const auto top = [&](Kind kind) {
        ui::VariantTile* tile = boardTile(kind, 1);
        return tile == nullptr ? -1 : tile->mapTo(scroll()->widget(), QPoint(0, 0)).y();
    };
    ASSERT_LT(top(Kind::Sprite), top(Kind::Portrait));

    ui::VariantTile* p2 = boardTile(Kind::Portrait, 2);
    const QPoint origin = p2->pictureRect().topLeft();
    tileMouse(p2, QEvent::MouseButtonPress, origin + QPoint(5, 7));
    tileMouse(p2, QEvent::MouseMove, origin + QPoint(30, 40));
    tileMouse(p2, QEvent::MouseButtonRelease, origin + QPoint(41, 51));
    EXPECT_EQ(board().region(Kind::Portrait), QRect(QPoint(2, 3), QPoint(20, 25)));
    settle();
    EXPECT_LT(top(Kind::Portrait), top(Kind::Sprite));
    // Scrolled to the top, the view shows the portraits.
    EXPECT_EQ(scroll()->verticalScrollBar()->value(), 0);

    m_windowPick = "Costumes only";
    rightClick(p2, QPoint(4, 4));
    settle();
    EXPECT_EQ(board().tile(Kind::Portrait, 1), nullptr);
    EXPECT_NE(board().tile(Kind::Sprite, 1), nullptr);
    m_windowPick = "Portraits only";
    rightClick(boardTile(Kind::Sprite, 1), QPoint(4, 4));
    settle();
    EXPECT_EQ(board().tile(Kind::Sprite, 1), nullptr);
    EXPECT_NE(board().tile(Kind::Portrait, 1), nullptr);
    m_windowPick = "Costumes and portraits";
    rightClick(boardTile(Kind::Portrait, 1), QPoint(4, 4));
    settle();
    EXPECT_NE(board().tile(Kind::Sprite, 1), nullptr);
    EXPECT_NE(board().tile(Kind::Portrait, 1), nullptr);

    // A region dragged on a costume puts the costumes first again.
    ui::VariantTile* s1 = boardTile(Kind::Sprite, 1);
    const QPoint at = s1->pictureRect().topLeft();
    tileMouse(s1, QEvent::MouseButtonPress, at + QPoint(10, 10));
    tileMouse(s1, QEvent::MouseButtonRelease, at + QPoint(90, 70));
    settle();
    EXPECT_LT(top(Kind::Sprite), top(Kind::Portrait));
}

TEST_F(BoardViewTest, TheBoardReopensWithItsRegionsZoomAndGrid) {
    loadSheet(makeSheet(), "hero.bmp");
    {
        ui::VariantBoard& first = board();
        first.setZoom(4);
        first.setGrid(true);
        first.setRegion(Kind::Sprite, QRect(40, 60, 50, 30));
        first.setRegion(Kind::Portrait, QRect(2, 3, 10, 12));
    }
    m_form->close();
    m_form.reset();

    sheet::WorkingState state;
    auto again = std::make_unique<ui::TForm1>(state);
    ui::VariantBoard& reopened = featureOf<ui::ShowVariants>(*again).board();
    EXPECT_EQ(reopened.zoom(), 4);
    EXPECT_TRUE(reopened.grid());
    EXPECT_EQ(reopened.region(Kind::Sprite), QRect(40, 60, 50, 30));
    EXPECT_EQ(reopened.region(Kind::Portrait), QRect(2, 3, 10, 12));
    reopened.showWholePictures();
    again->close();
    again.reset();

    // "Whole sheet" is remembered too; a stored region off the picture is none.
    QSettings().setValue("variantBoard/region/P-32x48", "20,30,40,5");
    sheet::WorkingState third;
    ui::TForm1 last(third);
    ui::VariantBoard& board = featureOf<ui::ShowVariants>(last).board();
    EXPECT_TRUE(board.region(Kind::Sprite).isNull());
    EXPECT_TRUE(board.region(Kind::Portrait).isNull());
}

}  // namespace
