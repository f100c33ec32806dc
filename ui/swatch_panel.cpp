#include "swatch_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace ui {

namespace {

// Nested outlines per cell: outline j runs from (j, j) to (11 - j, 11 - j) inside the cell.
constexpr int kOutlinesPerCell = SwatchPanel::kCellSize / 2;

QPoint eventPoint(const QMouseEvent* event) {
    return event->position().toPoint();
}

}  // namespace

SwatchPanel::SwatchPanel(int paletteOffset, QWidget* parent)
    : QWidget(parent),
      m_paletteOffset(paletteOffset),
      m_surface(kWidth, kHeight, QImage::Format_RGB32) {
    m_surface.fill(Qt::white);
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SwatchPanel::drawCell(int i, QRgb colour) {
    const int x0 = kCellSize * (i % kCellsPerRow);
    const int y0 = kCellSize * (i / kCellsPerRow);
    QPainter painter(&m_surface);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(colour), 0));
    painter.setBrush(Qt::NoBrush);
    for (int j = 0; j < kOutlinesPerCell; ++j) {
        // A one-pixel outline of a w x h rectangle covers columns x .. x + w and rows y .. y + h,
        // so this is the outline from (x0 + j, y0 + j) to (x0 + 12 - j, y0 + 12 - j) exclusive.
        const int side = kCellSize - 2 * j - 1;
        painter.drawRect(x0 + j, y0 + j, side, side);
    }
    painter.end();
    update(x0, y0, kCellSize, kCellSize);
}

std::optional<int> SwatchPanel::paletteRowAt(QPoint point) {
    if (point.x() < 0 || point.x() >= kWidth || point.y() < 0 || point.y() >= kGridHeight) {
        return std::nullopt;
    }
    return point.y() / kPaletteRowHeight;
}

void SwatchPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface, event->rect());
}

void SwatchPanel::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

void SwatchPanel::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

void SwatchPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is still a press, so that every release has one.
    emit mousePressed(event->button(), event->modifiers(), eventPoint(event));
    emit mouseDoubleClicked(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

}  // namespace ui
