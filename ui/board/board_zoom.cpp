#include "ui/board/board_zoom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "ui/board/variant_tile.h"

namespace ui {

namespace {

// The levels of layouts between the canvas and a tile (the canvas, a kind's grid, a tile's cell)
// and the scroll area's own, each catching up after the one above it.
constexpr int kLayoutLevels = 5;

VariantTile* tileAt(QWidget& viewport, QPoint viewportPoint) {
    for (QWidget* widget = viewport.childAt(viewportPoint); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* tile = qobject_cast<VariantTile*>(widget)) {
            return tile;
        }
    }
    return nullptr;
}

}  // namespace

ZoomAnchor::ZoomAnchor(QScrollArea& scroll, QPoint viewportPoint)
    : m_scroll(scroll), m_viewportPoint(viewportPoint) {
    QWidget& viewport = *scroll.viewport();
    if (VariantTile* tile = tileAt(viewport, viewportPoint);
        tile != nullptr && !tile->picture().isNull()) {
        m_tile = tile;
        m_picturePoint = tile->exactPicturePoint(tile->mapFrom(&viewport, viewportPoint));
        return;
    }
    if (QWidget* canvas = scroll.widget(); canvas != nullptr && !canvas->size().isEmpty()) {
        const QPoint at = canvas->mapFrom(&viewport, viewportPoint);
        m_canvasShare = {static_cast<double>(at.x()) / canvas->width(),
                         static_cast<double>(at.y()) / canvas->height()};
    }
}

void ZoomAnchor::restore() const {
    for (int level = 0; level < kLayoutLevels; ++level) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QWidget* canvas = m_scroll.widget();
    if (canvas == nullptr) {
        return;
    }
    QPoint now;
    if (m_tile) {
        now = m_tile->mapTo(canvas, m_tile->tilePointOf(m_picturePoint).toPoint());
    } else {
        now = QPoint(static_cast<int>(m_canvasShare.x() * canvas->width()),
                     static_cast<int>(m_canvasShare.y() * canvas->height()));
    }
    // The canvas point that is to lie under the viewport point: scroll by the difference.
    const QPoint shift = now - (canvas->mapFrom(m_scroll.viewport(), m_viewportPoint));
    m_scroll.horizontalScrollBar()->setValue(m_scroll.horizontalScrollBar()->value() + shift.x());
    m_scroll.verticalScrollBar()->setValue(m_scroll.verticalScrollBar()->value() + shift.y());
}

}  // namespace ui
