#include "ui/hover_text.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QToolTip>
#include <vector>

#include "sheet/sheet_layout.h"
#include "ui/entry_name.h"
#include "ui/pixel_usage.h"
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

QString swatchHoverText(int entry, const std::uint8_t* entryBytes) {
    return entryName(entry) + QStringLiteral(": #") + hexByte(entryBytes[sheet::kRedByte]) +
           hexByte(entryBytes[sheet::kGreenByte]) + hexByte(entryBytes[sheet::kBlueByte]);
}

QString pixelCountText(std::uint32_t pixels, std::uint32_t inBlock) {
    if (pixels == 0) {
        return translated(", no pixel uses it");
    }
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const QString counted = pixels == 1 ? translated(", 1 pixel")
                                        : translated(", %1 pixels").arg(numbers.toString(pixels));
    const QString block =
        inBlock == 0 ? translated(" (none in the portrait block)")
                     : translated(" (%1 in the portrait block)").arg(numbers.toString(inBlock));
    return counted + block;
}

QString sheetViewHoverText(int x, int y, std::uint8_t pixel) {
    return translated("x %1, y %2: palette %3, colour %4")
        .arg(x)
        .arg(y)
        .arg(sheet::pixelPalette(pixel) + 1)
        .arg(sheet::pixelColour(pixel));
}

std::optional<std::uint8_t> pixelAt(PixelUsage& usage, QPoint point) {
    if (point.x() < 0 || point.x() >= sheet::kSheetWidth || point.y() < 0 ||
        point.y() >= sheet::kSheetHeight || !usage.isSheet()) {
        return std::nullopt;
    }
    // Picture rows count from the top; the file stores them from the bottom.
    const int row = sheet::kSheetHeight - 1 - point.y();
    return usage.bytes()[sheet::pixelOffset(point.x(), row)];
}

HoverText::HoverText(QWidget& window, PixelUsage& usage, QLabel& sheetView,
                     SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches,
                     std::function<bool()> oldLayout)
    : QObject(&window),
      m_usage(usage),
      m_sheetView(sheetView),
      m_spriteSwatches(spriteSwatches),
      m_portraitSwatches(portraitSwatches),
      m_oldLayout(std::move(oldLayout)) {
    for (QWidget* widget :
         {static_cast<QWidget*>(&m_sheetView), static_cast<QWidget*>(&m_spriteSwatches),
          static_cast<QWidget*>(&m_portraitSwatches)}) {
        widget->installEventFilter(this);
    }
}

std::optional<QString> HoverText::swatchToolTip(const SwatchPanel& panel, QPoint point) const {
    const auto entry = panel.entryAt(point);
    const std::vector<std::uint8_t>& bytes = m_usage.bytes();
    if (!entry || bytes.size() < sheet::kPixelDataOffset) {
        return std::nullopt;
    }
    QString text = swatchHoverText(*entry, bytes.data() + sheet::entryOffset(*entry));
    if (m_usage.isSheet()) {
        const sheet::EntryCounts& counts = m_usage.counts();
        text += pixelCountText(counts.sheet[*entry], counts.block(m_oldLayout())[*entry]);
    }
    return text;
}

std::optional<QString> HoverText::sheetViewToolTip(QPoint point) const {
    const auto pixel = pixelAt(m_usage, point);
    if (!pixel) {
        return std::nullopt;
    }
    return sheetViewHoverText(point.x(), point.y(), *pixel);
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
        // One cell: moving on names the next one.
        if (const auto cell = SwatchPanel::cellAt(help->pos())) {
            area = SwatchPanel::cellRect(*cell);
        }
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
