#include "ui/swatches/swatch_panel.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "sheet/sheet_layout.h"
#include "ui/document/sheet_picture.h"

namespace ui {

namespace {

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
    const QPoint corner = cellRect(i).topLeft();
    const int x0 = corner.x();
    const int y0 = corner.y();
    // The six nested one-pixel outlines from (x0 + j, y0 + j) to (x0 + 12 - j, y0 + 12 - j),
    // j = 0-5, together cover each pixel of the cell once, so the cell is set directly: a painter
    // per cell costs far more than the 144 pixels it sets. The colour is drawn opaque.
    const QRgb opaque = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    uchar* first = m_surface.bits() + m_surface.bytesPerLine() * y0;
    for (int y = 0; y < kCellSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(first + m_surface.bytesPerLine() * y) + x0;
        std::fill(line, line + kCellSize, opaque);
    }
    // One repaint of the whole panel covers every cell drawn until it runs; asking for one per
    // cell costs more than the drawing when all 128 are redrawn.
    if (!m_repaintPending) {
        m_repaintPending = true;
        update();
    }
}

void SwatchPanel::drawColours(const std::function<QRgb(int entry)>& colourOf) {
    for (int i = 0; i < kEntriesPerPanel; ++i) {
        drawCell(i, colourOf(entryOf(i)));
    }
}

void SwatchPanel::drawColourTable(const std::uint8_t* sheetBytes) {
    drawColours(
        [sheetBytes](int entry) { return entryColour(sheetBytes + sheet::entryOffset(entry)); });
}

void SwatchPanel::drawCellsFrom(const QImage& surface) {
    // Each cell is of one colour; its middle pixel stands for it.
    for (int i = 0; i < kEntriesPerPanel; ++i) {
        drawCell(i, surface.pixel(cellRect(i).center()));
    }
}

std::optional<int> SwatchPanel::paletteRowAt(QPoint point) {
    if (point.x() < 0 || point.x() >= kWidth || point.y() < 0 || point.y() >= kGridHeight) {
        return std::nullopt;
    }
    return point.y() / kPaletteRowHeight;
}

std::optional<int> SwatchPanel::cellAt(QPoint point) {
    if (!paletteRowAt(point)) {
        return std::nullopt;
    }
    return point.y() / kCellSize * kCellsPerRow + point.x() / kCellSize;
}

QRect SwatchPanel::cellRect(int i) {
    return {kCellSize * (i % kCellsPerRow), kCellSize * (i / kCellsPerRow), kCellSize, kCellSize};
}

int SwatchPanel::entryOf(int i) const {
    return m_paletteOffset * sheet::kColoursPerPalette + i;
}

std::optional<int> SwatchPanel::entryAt(QPoint point) const {
    if (const auto cell = cellAt(point)) {
        return entryOf(*cell);
    }
    return std::nullopt;
}

std::optional<int> SwatchPanel::cellOf(int entry) const {
    const int cell = entry - entryOf(0);
    if (cell < 0 || cell >= kEntriesPerPanel) {
        return std::nullopt;
    }
    return cell;
}

void SwatchPanel::setMarkedCells(std::vector<int> cells) {
    if (cells != m_marked) {
        m_marked = std::move(cells);
        update();
    }
}

void SwatchPanel::setPointedCell(std::optional<int> cell) {
    if (cell != m_pointed) {
        m_pointed = cell;
        update();
    }
}

void SwatchPanel::setFocusedCell(std::optional<int> cell) {
    if (cell != m_focused) {
        m_focused = cell;
        update();
    }
}

void SwatchPanel::setFocusCueShown(bool shown) {
    if (shown != m_focusCue) {
        m_focusCue = shown;
        update();
    }
}

QVariant SwatchPanel::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && m_focused) {
        return cellRect(*m_focused);
    }
    return QWidget::inputMethodQuery(query);
}

void SwatchPanel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A click, or the window coming back, keeps the cue as it was left.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        m_focusCue = true;
    } else if (event->reason() == Qt::MouseFocusReason) {
        m_focusCue = false;
    }
    update();
}

void SwatchPanel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SwatchPanel::paintEvent(QPaintEvent* event) {
    m_repaintPending = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface, event->rect());
    // The pointed cell: a black outline inside a white one; a selected cell: the other way
    // round, over it. Both are seen on any colour.
    const auto outline = [&painter](int i, Qt::GlobalColor outer, Qt::GlobalColor inner) {
        const QRect cell = cellRect(i);
        painter.setPen(outer);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(inner);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    };
    if (m_pointed) {
        outline(*m_pointed, Qt::white, Qt::black);
    }
    for (const int i : m_marked) {
        outline(i, Qt::black, Qt::white);
    }
    // The keyboard's cell: two-pixel dashes, black and white in turn, on the outer ring, where
    // the other outlines are solid; the inner ring still shows a selection or a pointed cell.
    if (m_focused && m_focusCue && hasFocus()) {
        const QRect edge = cellRect(*m_focused).adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(edge);
        QPen dashes(Qt::black, 1, Qt::CustomDashLine);
        dashes.setDashPattern({2, 2});
        painter.setPen(dashes);
        painter.drawRect(edge);
    }
}

void SwatchPanel::mousePressEvent(QMouseEvent* event) {
    setFocusCueShown(false);
    emit mousePressed(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

void SwatchPanel::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

void SwatchPanel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->modifiers(), eventPoint(event));
    event->accept();
}

void SwatchPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is still a press, so that every release has one.
    setFocusCueShown(false);
    emit mousePressed(event->button(), event->modifiers(), eventPoint(event));
    emit mouseDoubleClicked(event->button(), event->modifiers(), eventPoint(event));
    event->accept();
}

}  // namespace ui
