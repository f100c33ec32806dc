#pragma once

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "sheet/release_variants.h"
#include "tests/feature_fixture.h"

namespace ui {
class VariantBoard;
class VariantTile;
}  // namespace ui

// The variant board over the editor's window, with the pictures its tiles must show worked out
// from the layout's numbers: the S file n is the sheet with palette n - 1 copied over palette 0,
// the P file n the old-layout portrait block turned upright, with palette n + 7 over palette 0.
namespace fixture {

// The picture of S file `n` of `bytes`.
QImage boardSprite(const Bytes& bytes, int n);
// The picture of P file `n` of `bytes`: its pixel (x, y) is stored row 47 - y, column x of the
// file, which is raw stored row 231 - x, column 80 + (47 - y).
QImage boardPortrait(const Bytes& bytes, int n);
// `picture`'s `region` with each pixel made `zoom` x `zoom` pixels.
QImage enlargedPicture(const QImage& picture, const QRect& region, int zoom);
// A colour as the published deuteranopia matrix sees it, worked out with the paper's numbers.
QRgb deuteranopeSees(QRgb colour);

class BoardTest : public FeatureTest {
protected:
    ui::VariantBoard& board();
    // Opens the board with Ctrl+Shift+V and waits for it to be laid out on screen.
    ui::VariantBoard& openBoard();
    // Makes the editor's window the active one, as a click on it would: its shortcuts work there.
    void activateEditor();
    // Makes the board the active window, as a click on it would: its keys work there.
    void activateBoard();
    // Lets the layouts of the tiles, their cells, grids and the scroll area catch up.
    static void settle();
    ui::VariantTile* boardTile(sheet::VariantKind kind, int n);
    // What tile `n` of `kind` draws in its picture's place, in logical pixels.
    QImage tileDrawn(sheet::VariantKind kind, int n);
    void boardKeys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tileMouse(ui::VariantTile* tile, QEvent::Type type, QPoint point,
                   Qt::MouseButton button = Qt::LeftButton);
    // The tiles' scroll area's viewport.
    QWidget* viewport();
};

}  // namespace fixture
