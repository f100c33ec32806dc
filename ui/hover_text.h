#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

// The words a tooltip shows for a swatch cell and for a pixel of the sheet view.
namespace ui {

// "Palette 3, colour 7 (entry 39): #3A7FC2" for colour-table entry `entry` (0-255), whose four
// bytes (blue, green, red, reserved) start at `entryBytes`.
QString swatchHoverText(int entry, const std::uint8_t* entryBytes);

// "Palette 3, colour 7 (entry 39)": the entry's name alone, as the colour dialog's title.
QString entryName(int entry);

// "x 120, y 45: palette 2, colour 11" for the pixel byte at (x, y), x counted from the left and
// y from the top of the picture.
QString sheetViewHoverText(int x, int y, std::uint8_t pixel);

// The colour-table entry whose cell lies under a point of the swatch panel that starts at
// palette index `paletteOffset` (0 or 8), or nothing outside the grid.
std::optional<int> swatchEntryAt(int paletteOffset, QPoint point);

}  // namespace ui
