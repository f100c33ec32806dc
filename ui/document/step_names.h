#pragma once

#include <QString>

#include "sheet/palette_index.h"
#include "sheet/spread/spread_request.h"

// The names of the window's edits as the undo and redo actions give them ("Undo Copy palette 3
// to 8"); palettes by their numbers, as the window shows them.
namespace ui {

// Palette `source` copied over palette `target`.
QString copyPaletteStep(sheet::PaletteIndex source, sheet::PaletteIndex target);
// Palettes `first` and `second` exchanged.
QString swapPalettesStep(sheet::PaletteIndex first, sheet::PaletteIndex second);
// Colour-table entry `entry` (0-255) set to another colour.
QString entryColourStep(int entry);
// Palette `palette` read from a palette file.
QString importPaletteStep(sheet::PaletteIndex palette);
// A variant of palette `source` written to palette `target`.
QString variantStep(sheet::PaletteIndex source, sheet::PaletteIndex target);
// Colours `first` to `last` (0-15) of palette `palette` filled as a ramp.
QString rampStep(sheet::PaletteIndex palette, int first, int last);
// New colours for the costumes or the looks, as "Make distinct…" and sheetpal-cli spread write
// them.
QString spreadStep(sheet::SpreadKind kind);

}  // namespace ui
