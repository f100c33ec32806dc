/*
 * Sizes and draws the board's pixel blocks: blockPitch spaces blocks by the zoom plus a line when
 * gridShownAt allows, blocksSize drops the line after the last block, and paintGridLines fills
 * each line into those gaps.
 */
#include "ui/board/board_grid.h"

#include <QColor>
#include <QPainter>

namespace ui {

namespace {

constexpr QRgb kGridColour = qRgb(0x40, 0x40, 0x40);

}  // namespace

bool gridShownAt(bool grid, int zoom) {
    return grid && zoom >= kGridZoom;
}

int blockPitch(int zoom, bool gridShown) {
    return zoom + (gridShown ? kGridLine : 0);
}

QSize blocksSize(QSize pixels, int zoom, bool gridShown) {
    const int pitch = blockPitch(zoom, gridShown);
    const int lines = gridShown ? kGridLine : 0;
    // Four pixels at zoom 6 with the grid: pitch 7, so 4 * 7 - 1 = 27; zero pixels give -1,
    // clamped to 0.
    return {std::max(0, pixels.width() * pitch - lines),
            std::max(0, pixels.height() * pitch - lines)};
}

void paintGridLines(QPainter& painter, const QRect& target, QSize pixels, int zoom) {
    const int pitch = blockPitch(zoom, true);
    const QColor colour(kGridColour);
    for (int x = 1; x < pixels.width(); ++x) {
        painter.fillRect(
            QRect(target.left() + x * pitch - kGridLine, target.top(), kGridLine, target.height()),
            colour);
    }
    for (int y = 1; y < pixels.height(); ++y) {
        painter.fillRect(
            QRect(target.left(), target.top() + y * pitch - kGridLine, target.width(), kGridLine),
            colour);
    }
}

}  // namespace ui
