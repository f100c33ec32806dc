#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <optional>

#include "ui/document/picture_zoom.h"

class QMouseEvent;
class QPaintEvent;

namespace ui {

// One tile of the variant board: a region of a variant's picture at a whole-number zoom, with
// nearest-neighbour sampling at every display scale (each device pixel one picture pixel's
// colour), and a frame that marks it when it looks like another. With its grid switched on, from
// zoom 6, lines stand between the pixels' blocks, each block keeping its zoom x zoom pixels.
// Dragging a rectangle over it asks for that region.
class VariantTile : public QWidget {
    Q_OBJECT

public:
    explicit VariantTile(QWidget* parent);

    // Shows `picture` (any format; an indexed one is converted once, when first drawn).
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // The part of the picture shown, in picture pixels; a null rectangle shows all of it.
    void setRegion(const QRect& region);
    // The part shown, limited to the picture.
    QRect shownRegion() const;
    // Each picture pixel covers `zoom` x `zoom` pixels of the tile (limited to the picture zooms).
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    void setMarked(bool marked);
    bool marked() const { return m_marked; }
    // Whether the grid between picture pixels is switched on, and whether it shows at the zoom.
    void setGrid(bool grid);
    bool grid() const { return m_grid; }
    bool gridShown() const;

    // Where the region is drawn in the tile.
    QRect pictureRect() const;
    // The picture pixel under a point of the tile, limited to the region shown; on a grid line,
    // the pixel left of or above it.
    QPoint picturePoint(QPoint tilePoint) const;
    // The picture point, fractions of a pixel included, under a point of the tile, and back.
    QPointF exactPicturePoint(QPoint tilePoint) const;
    QPointF tilePointOf(QPointF picturePoint) const;
    // Where picture pixel `picturePoint` of the region shown is drawn in the tile: its block.
    QRect pixelRect(QPoint picturePoint) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user dragged over the pixels of `region` (picture pixels, within the picture).
    void regionDragged(const QRect& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The picture pixels between the drag's start and `to`, both included.
    QRect dragged(QPoint to) const;
    // The distance from one pixel's block to the next.
    int pitch() const;

    QImage m_picture;
    // The region of the picture as the screen takes it, made at the first paint after a change
    // rather than for every tile at every change, so that tiles out of sight cost nothing.
    QImage m_shown;
    QRect m_region;
    int m_zoom = kMinPictureZoom;
    bool m_marked = false;
    bool m_grid = false;
    std::optional<QPoint> m_dragStart;
    QPoint m_dragEnd;
};

}  // namespace ui
