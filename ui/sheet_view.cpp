#include "ui/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace ui {

SheetView::SheetView(QWidget* parent) : QLabel(parent) {}

void SheetView::paintEvent(QPaintEvent* event) {
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(contentsRect().topLeft(), shown);
}

}  // namespace ui
