/*
 * Works out the pictures the tiles should show from a sheet's raw bytes, with expectedPicture,
 * withPaletteCopied, entryColour and pixelOffset. Drives the board as a user would: the editor's
 * shortcut opens it, windows are activated and awaited, mouse events go straight to a tile, and
 * tile pictures are grabbed. Tile lookups record a failure and return null instead of aborting.
 */
#include "tests/board_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "tests/machado_table.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"

namespace fixture {

QImage boardSprite(const Bytes& bytes, int n) {
    // n is 1-based, so S1 copies palette 0 onto itself.
    return expectedPicture(withPaletteCopied(bytes, n - 1, 0));
}

QImage boardPortrait(const Bytes& bytes, int n) {
    const Bytes table = withPaletteCopied(bytes, n + 7, 0);
    QImage picture(32, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Output (0, 0) reads raw row 231, column 127; output (31, 47) reads raw row 200,
            // column 80.
            picture.setPixel(x, y, entryColour(table, bytes[pixelOffset(231 - x, 80 + 47 - y)]));
        }
    }
    return picture;
}

QImage enlargedPicture(const QImage& picture, const QRect& region, int zoom) {
    QImage out(region.size() * zoom, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Integer division repeats each source pixel: at zoom 3, output x 0, 1 and 2 all read
            // region.x().
            out.setPixel(x, y, picture.pixel(region.x() + x / zoom, region.y() + y / zoom));
        }
    }
    return out;
}

QRgb deuteranopeSees(QRgb colour) {
    const auto linear =
        machado::seen(machado::kDeuteranopia, qRed(colour), qGreen(colour), qBlue(colour));
    const auto eight = [](double v) {
        // The encoded value is scaled to 0-255 and rounded to the nearest integer.
        return static_cast<int>(std::lround(machado::encoded(v) * 255));
    };
    return qRgb(eight(linear[0]), eight(linear[1]), eight(linear[2]));
}

ui::VariantBoard& BoardTest::board() {
    return feature<ui::ShowVariants>().board();
}

ui::VariantBoard& BoardTest::openBoard() {
    // The editor is made active first because Ctrl+Shift+V is the editor's shortcut.
    activateEditor();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&board()));
    settle();
    return board();
}

void BoardTest::activateEditor() {
    m_form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

void BoardTest::activateBoard() {
    board().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&board()));
}

void BoardTest::settle() {
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
}

ui::VariantTile* BoardTest::boardTile(sheet::VariantKind kind, int n) {
    ui::VariantTile* tile = board().tile(kind, n);
    if (tile == nullptr) {
        ADD_FAILURE() << "no tile " << n;
    }
    return tile;
}

QImage BoardTest::tileDrawn(sheet::VariantKind kind, int n) {
    ui::VariantTile* tile = boardTile(kind, n);
    // The grab is cropped to pictureRect so the frame and caption are left out; a missing tile
    // gives a null QImage.
    return tile == nullptr ? QImage() : grabbed(tile).copy(tile->pictureRect());
}

void BoardTest::boardKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&board(), key, modifiers);
}

void BoardTest::tileMouse(ui::VariantTile* tile, QEvent::Type type, QPoint point,
                          Qt::MouseButton button) {
    // A move carries no pressed button, and a release's held-buttons state is empty. The event
    // goes to the tile directly, without moving the real cursor.
    QMouseEvent event(type, QPointF(point), tile->mapToGlobal(QPointF(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(tile, &event);
}

QWidget* BoardTest::viewport() {
    // qt_scrollarea_viewport is the object name QAbstractScrollArea gives its viewport widget.
    return board().findChild<QWidget*>("tiles")->findChild<QWidget*>("qt_scrollarea_viewport");
}

}  // namespace fixture
