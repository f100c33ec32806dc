#include "ui/board/variant_tile.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/board/board_grid.h"

namespace ui {

namespace {

// The width of the frame around the picture, where the mark is drawn.
constexpr int kFrame = 3;
// The mark of a tile that looks like another, and the outline of a drag.
constexpr QRgb kMarkColour = qRgb(0xE0, 0x30, 0x20);
constexpr QRgb kDragColour = qRgb(0xFF, 0xFF, 0xFF);

// Floor division, so that points left of or above the picture fall outside it.
int floorDiv(int v, int by) {
    return v >= 0 ? v / by : -((-v + by - 1) / by);
}

}  // namespace

VariantTile::VariantTile(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

void VariantTile::setPicture(const QImage& picture) {
    const bool resized = picture.size() != m_picture.size();
    m_picture = picture;
    m_shown = QImage();
    if (resized) {
        updateGeometry();
    }
    update();
}

void VariantTile::setRegion(const QRect& region) {
    if (region == m_region) {
        return;
    }
    m_region = region;
    m_shown = QImage();
    updateGeometry();
    update();
}

QRect VariantTile::shownRegion() const {
    const QRect whole = m_picture.rect();
    if (m_region.isNull()) {
        return whole;
    }
    const QRect shown = m_region.intersected(whole);
    return shown.isEmpty() ? whole : shown;
}

void VariantTile::setZoom(int zoom) {
    zoom = pictureZoomOf(zoom);
    if (zoom != m_zoom) {
        m_zoom = zoom;
        updateGeometry();
        update();
    }
}

void VariantTile::setMarked(bool marked) {
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
}

void VariantTile::setGrid(bool grid) {
    if (grid != m_grid) {
        m_grid = grid;
        updateGeometry();
        update();
    }
}

bool VariantTile::gridShown() const {
    return gridShownAt(m_grid, m_zoom);
}

int VariantTile::pitch() const {
    return blockPitch(m_zoom, gridShown());
}

QRect VariantTile::pictureRect() const {
    return {QPoint(kFrame, kFrame), blocksSize(shownRegion().size(), m_zoom, gridShown())};
}

QPoint VariantTile::picturePoint(QPoint tilePoint) const {
    const QRect shown = shownRegion();
    const QPoint inside = tilePoint - pictureRect().topLeft();
    const int step = pitch();
    const QPoint point =
        shown.topLeft() + QPoint(floorDiv(inside.x(), step), floorDiv(inside.y(), step));
    return {std::clamp(point.x(), shown.left(), shown.right()),
            std::clamp(point.y(), shown.top(), shown.bottom())};
}

QPointF VariantTile::exactPicturePoint(QPoint tilePoint) const {
    const QPointF inside = QPointF(tilePoint - pictureRect().topLeft()) / pitch();
    return QPointF(shownRegion().topLeft()) + inside;
}

QPointF VariantTile::tilePointOf(QPointF picturePoint) const {
    return QPointF(pictureRect().topLeft()) +
           (picturePoint - QPointF(shownRegion().topLeft())) * pitch();
}

QRect VariantTile::pixelRect(QPoint picturePoint) const {
    return {pictureRect().topLeft() + (picturePoint - shownRegion().topLeft()) * pitch(),
            QSize(m_zoom, m_zoom)};
}

QSize VariantTile::sizeHint() const {
    return pictureRect().size() + QSize(2 * kFrame, 2 * kFrame);
}

QRect VariantTile::dragged(QPoint to) const {
    return QRect(*m_dragStart, to).normalized();
}

void VariantTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_marked) {
        painter.fillRect(rect(), QColor(kMarkColour));
    }
    if (m_picture.isNull()) {
        return;
    }
    const QRect target = pictureRect();
    const QRect shown = shownRegion();
    if (m_shown.isNull()) {
        m_shown = m_picture.copy(shown).convertToFormat(QImage::Format_RGB32);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (gridShown()) {
        // Each pixel drawn a line larger than its block, then the line drawn over its last
        // column and row: the block keeps all of its own pixels.
        painter.save();
        painter.setClipRect(target);
        painter.drawImage(QRect(target.topLeft(), shown.size() * pitch()), m_shown);
        paintGridLines(painter, target, shown.size(), m_zoom);
        painter.restore();
    } else {
        painter.drawImage(target, m_shown);
    }
    if (m_dragStart) {
        const QRect drag = dragged(m_dragEnd);
        painter.setPen(QPen(QColor(kDragColour), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            pixelRect(drag.topLeft()).united(pixelRect(drag.bottomRight())).adjusted(0, 0, -1, -1));
    }
}

void VariantTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_picture.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragStart = picturePoint(event->position().toPoint());
    m_dragEnd = *m_dragStart;
    update();
}

void VariantTile::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragStart) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_dragEnd = picturePoint(event->position().toPoint());
    update();
}

void VariantTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragStart || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QRect region = dragged(picturePoint(event->position().toPoint()));
    const bool moved = region.width() > 1 || region.height() > 1;
    m_dragStart.reset();
    update();
    // A click without a drag chooses nothing.
    if (moved) {
        emit regionDragged(region);
    }
}

}  // namespace ui
