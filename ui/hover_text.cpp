#include "ui/hover_text.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <vector>

#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/sheet_access.h"
#include "ui/swatch_panel.h"

namespace ui {

namespace {

constexpr int kHexDigits = 2;
constexpr int kHexBase = 16;

QString hexByte(std::uint8_t value) {
    return QStringLiteral("%1").arg(value, kHexDigits, kHexBase, QLatin1Char('0')).toUpper();
}

QString translated(const char* text) {
    return QCoreApplication::translate("ui::HoverText", text);
}

}  // namespace

QString entryName(int entry) {
    return translated("Palette %1, colour %2 (entry %3)")
        .arg(entry / sheet::kColoursPerPalette + 1)
        .arg(entry % sheet::kColoursPerPalette)
        .arg(entry);
}

QString swatchHoverText(int entry, const std::uint8_t* entryBytes) {
    return entryName(entry) + QStringLiteral(": #") + hexByte(entryBytes[sheet::kRedByte]) +
           hexByte(entryBytes[sheet::kGreenByte]) + hexByte(entryBytes[sheet::kBlueByte]);
}

QString sheetViewHoverText(int x, int y, std::uint8_t pixel) {
    return translated("x %1, y %2: palette %3, colour %4")
        .arg(x)
        .arg(y)
        .arg(sheet::pixelPalette(pixel) + 1)
        .arg(sheet::pixelColour(pixel));
}

std::optional<int> swatchEntryAt(int paletteOffset, QPoint point) {
    if (!SwatchPanel::paletteRowAt(point)) {
        return std::nullopt;
    }
    const int cell = point.y() / SwatchPanel::kCellSize * SwatchPanel::kCellsPerRow +
                     point.x() / SwatchPanel::kCellSize;
    return paletteOffset * sheet::kColoursPerPalette + cell;
}

HoverText::HoverText(QWidget& window, sheet::WorkingState& state, QLabel& sheetView,
                     SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches)
    : QObject(&window),
      m_state(state),
      m_sheetView(sheetView),
      m_spriteSwatches(spriteSwatches),
      m_portraitSwatches(portraitSwatches) {
    for (QWidget* widget :
         {static_cast<QWidget*>(&m_sheetView), static_cast<QWidget*>(&m_spriteSwatches),
          static_cast<QWidget*>(&m_portraitSwatches)}) {
        widget->installEventFilter(this);
    }
}

std::optional<QString> HoverText::swatchToolTip(const SwatchPanel& panel, QPoint point) const {
    const auto entry = swatchEntryAt(panel.paletteOffset(), point);
    if (!entry || m_state.SheetPath.empty()) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = readLoadedFile(m_state);
        if (bytes.size() < sheet::kPixelDataOffset) {
            return std::nullopt;
        }
        return swatchHoverText(*entry, bytes.data() + sheet::entryOffset(*entry));
    } catch (const sheet::SheetError&) {
        return std::nullopt;
    }
}

std::optional<QString> HoverText::sheetViewToolTip(QPoint point) const {
    if (m_state.SheetPath.empty() || point.x() < 0 || point.x() >= sheet::kSheetWidth ||
        point.y() < 0 || point.y() >= sheet::kSheetHeight) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = readLoadedFile(m_state);
        if (sheet::sheetProblem(bytes.data(), bytes.size())) {
            return std::nullopt;
        }
        // Picture rows count from the top; the file stores them from the bottom.
        const int row = sheet::kSheetHeight - 1 - point.y();
        return sheetViewHoverText(point.x(), point.y(), bytes[sheet::pixelOffset(point.x(), row)]);
    } catch (const sheet::SheetError&) {
        return std::nullopt;
    }
}

bool HoverText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip ||
        (watched != &m_sheetView && watched != &m_spriteSwatches &&
         watched != &m_portraitSwatches)) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    std::optional<QString> text;
    QRect area;
    if (widget == &m_sheetView) {
        text = sheetViewToolTip(help->pos());
        // One pixel: moving on names the next one.
        area = QRect(help->pos(), QSize(1, 1));
    } else {
        text = swatchToolTip(*static_cast<SwatchPanel*>(widget), help->pos());
        constexpr int kCell = SwatchPanel::kCellSize;
        area =
            QRect(help->pos().x() / kCell * kCell, help->pos().y() / kCell * kCell, kCell, kCell);
    }
    if (text) {
        QToolTip::showText(help->globalPos(), *text, widget, area);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

}  // namespace ui
