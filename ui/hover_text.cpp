#include "hover_text.h"

#include <QCoreApplication>

#include "sheet_layout.h"
#include "swatch_panel.h"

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

}  // namespace ui
