#include "ui/document/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

SheetView::SheetView(QWidget* parent) : QLabel(parent) {}

void SheetView::setPicture(const QImage& picture) {
    m_picture = picture;
    m_shown = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
    // The label's own picture stays empty: this view draws it.
    updateGeometry();
    update();
}

void SheetView::setScale(int scale) {
    scale = pictureZoomOf(scale);
    if (scale != m_scale) {
        m_scale = scale;
        updateGeometry();
        update();
    }
}

QPoint SheetView::picturePoint(QPoint viewPoint) const {
    const QPoint inside = viewPoint - contentsRect().topLeft();
    // Floor division, so that points left of or above the picture stay outside it.
    const auto down = [this](int v) {
        return v >= 0 ? v / m_scale : -((-v + m_scale - 1) / m_scale);
    };
    return {down(inside.x()), down(inside.y())};
}

QSize SheetView::sizeHint() const {
    if (m_picture.isNull()) {
        return QLabel::sizeHint();
    }
    return m_picture.size() * m_scale;
}

void SheetView::paintEvent(QPaintEvent* event) {
    if (m_picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(contentsRect().topLeft(), m_picture.size() * m_scale), m_shown);
}

}  // namespace ui
