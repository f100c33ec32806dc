#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The grid of the board's tiles: when switched on, and from zoom 6, a line between the blocks of
// two picture pixels, outside both, so that every block keeps all its zoom x zoom pixels.
namespace ui {

// The zoom from which the grid is drawn when switched on.
inline constexpr int kGridZoom = 6;
// The width of a line between two blocks.
inline constexpr int kGridLine = 1;

// Whether the grid shows at `zoom` when `grid` is switched on or off.
bool gridShownAt(bool grid, int zoom);
// The distance from one block to the next: the zoom, and the line when the grid shows.
int blockPitch(int zoom, bool gridShown);
// The size of `pixels` picture pixels drawn at `zoom`, with the lines between them when shown.
QSize blocksSize(QSize pixels, int zoom, bool gridShown);
// Draws the lines between the blocks of `pixels` picture pixels drawn from `target`'s top-left
// corner at `zoom`: one after each block's last column and row but the last.
void paintGridLines(QPainter& painter, const QRect& target, QSize pixels, int zoom);

}  // namespace ui
