#include "ui/swatches/hover_text.h"
#include "ui/editor/tip_text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QToolTip>
#include <QWidget>
#include <vector>

#include "sheet/sheet_layout.h"
#include "ui/document/entry_name.h"
#include "ui/document/file_drawing.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_picture.h"
#include "ui/document/sheet_view.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

namespace {

constexpr int kHexDigits = 2;
constexpr int kHexBase = 16;

QString hexByte(std::uint8_t value) {
    return QStringLiteral("%1").arg(value, kHexDigits, kHexBase, QLatin1Char('0')).toUpper();
}

QString hoverTr(const char* text) {
    return QCoreApplication::translate("ui::HoverText", text);
}

}  // namespace

QString colourHexText(QRgb colour) {
    return QStringLiteral("#") + hexByte(static_cast<std::uint8_t>(qRed(colour))) +
           hexByte(static_cast<std::uint8_t>(qGreen(colour))) +
           hexByte(static_cast<std::uint8_t>(qBlue(colour)));
}

QString swatchHoverText(int entry, const std::uint8_t* entryBytes) {
    return swatchHoverText(entry, entryColour(entryBytes));
}

QString swatchHoverText(int entry, QRgb colour) {
    return entryName(entry) + QStringLiteral(": ") + colourHexText(colour);
}

QString pixelCountText(std::uint32_t pixels, std::uint32_t inBlock) {
    if (pixels == 0) {
        return hoverTr(", no pixel uses it");
    }
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const QString counted =
        pixels == 1 ? hoverTr(", 1 pixel") : hoverTr(", %1 pixels").arg(numbers.toString(pixels));
    const QString block =
        inBlock == 0 ? hoverTr(" (none in the portrait block)")
                     : hoverTr(" (%1 in the portrait block)").arg(numbers.toString(inBlock));
    return counted + block;
}

QString sheetViewHoverText(int x, int y, std::uint8_t pixel) {
    return pixelHoverText(x, y, sheet::pixelPalette(pixel), sheet::pixelColour(pixel));
}

QString pixelHoverText(int x, int y, int palette, int colour) {
    return hoverTr("x %1, y %2: palette %3, colour %4").arg(x).arg(y).arg(palette + 1).arg(colour);
}

std::optional<std::uint8_t> pixelAt(const LoadedSheet& document, QPoint point) {
    if (!document.hasFile()) {
        return std::nullopt;
    }
    const std::optional<int> entry = entryAt(document.picture(), point);
    if (!entry) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*entry);
}

HoverText::HoverText(EditorContext& context) : QObject(&context.window), m_context(context) {
    m_context.sheetView.installEventFilter(this);
    m_context.swatches.installEventFilter(this);
}

std::optional<QString> HoverText::swatchToolTip(const SwatchPanel& panel, QPoint point) const {
    const auto entry = panel.entryAt(point);
    const LoadedSheet& document = m_context.document;
    if (!entry || !document.hasFile()) {
        return std::nullopt;
    }
    if (!document.hasColourTable()) {
        return entryName(*entry) +
               hoverTr(": no colour, the picture is truecolour and has no colour table");
    }
    if (*entry >= document.tableSize()) {
        return entryName(*entry) + hoverTr(
                                       ": no colour, the picture's colour table has %1 "
                                       "entries")
                                       .arg(document.tableSize());
    }
    QString text = swatchHoverText(*entry, document.colours()[static_cast<std::size_t>(*entry)]);
    if (document.hasCounts()) {
        const sheet::EntryCounts& counts = document.counts();
        text +=
            pixelCountText(counts.sheet[*entry],
                           counts.block(m_context.controls.oldPortraitBox->isChecked())[*entry]);
    }
    return text;
}

std::optional<QString> HoverText::sheetViewToolTip(QPoint point) const {
    const QPoint at = m_context.sheetView.picturePoint(point);
    const LoadedSheet& document = m_context.document;
    if (const auto pixel = pixelAt(document, at)) {
        return sheetViewHoverText(at.x(), at.y(), *pixel);
    }
    if (document.hasFile() && !document.hasColourTable() &&
        document.picture().rect().contains(at)) {
        return hoverTr("x %1, y %2: %3, truecolour, no colour table")
            .arg(at.x())
            .arg(at.y())
            .arg(colourHexText(document.picture().pixel(at)));
    }
    return std::nullopt;
}

bool HoverText::eventFilter(QObject* watched, QEvent* event) {
    QWidget* view = &m_context.sheetView;
    SwatchPanel* panel = m_context.swatches.panelOf(watched);
    if (event->type() != QEvent::ToolTip || (watched != view && panel == nullptr)) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    std::optional<QString> text;
    QRect area;
    if (panel == nullptr) {
        text = sheetViewToolTip(help->pos());
        // One pixel: moving on names the next one.
        const int scale = m_context.sheetView.scale();
        area = QRect(m_context.sheetView.picturePoint(help->pos()) * scale, QSize(scale, scale));
    } else {
        text = swatchToolTip(*panel, help->pos());
        // One cell: moving on names the next one.
        if (const auto cell = SwatchPanel::cellAt(help->pos())) {
            area = SwatchPanel::cellRect(*cell);
        }
    }
    if (text) {
        showWrappedTip(help->globalPos(), *text, widget, area);
    } else if (!widget->toolTip().isEmpty()) {
        // Where there is nothing to name, the control's own sentence.
        showWrappedTip(help->globalPos(), widget->toolTip(), widget);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

}  // namespace ui
