#pragma once

#include <QPoint>
#include <QPointF>
#include <QPointer>

class QScrollArea;

namespace ui {

class VariantTile;

// What lies under a point of the board's view of tiles before a zoom, to be put back under that
// point after it: the picture point of the tile there, or, between tiles, the same share of the
// tiles' canvas. A zoom of the wheel keeps the pointer's pixel under the pointer; a zoom of the
// keys keeps the pixel in the view's middle there.
class ZoomAnchor {
public:
    ZoomAnchor(QScrollArea& scroll, QPoint viewportPoint);

    // Lays the tiles out at their new size and scrolls the view so that what lay under the point
    // lies under it again, as far as the view scrolls.
    void restore() const;

private:
    QScrollArea& m_scroll;
    QPoint m_viewportPoint;
    QPointer<VariantTile> m_tile;
    // In picture pixels, fractions included, of the tile's whole picture.
    QPointF m_picturePoint;
    // Between tiles: the point's place on the canvas, as a share of its width and height.
    QPointF m_canvasShare;
};

}  // namespace ui
