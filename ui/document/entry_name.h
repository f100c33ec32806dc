#pragma once

#include <QString>

namespace ui {

// "Palette 3, colour 7 (entry 39)": the name of colour-table entry `entry` (0-255), as the swatch
// tooltips and the colour dialog's title give it.
QString entryName(int entry);

}  // namespace ui
