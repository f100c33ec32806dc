#pragma once

#include <cstddef>

#include "sheet/palette_shift.h"

// The checks of the edits' arguments, made before any file is opened. Each throws SheetError
// "<what> <value> is not <allowed values>", in the numbers the user sees: palettes 1-16, colours
// within a palette 0-15, colour-table entries 0-255.
namespace sheet {

// A palette number 1-16, as the palette buttons and the command line give it.
void requirePaletteNumber(int number);
// A palette button 1-8.
void requirePaletteButton(int n);
// A palette index 0-15; the message names it as palette number index + 1.
void requirePaletteIndex(int index);
// One of the sixteen colours of a palette, 0-15.
void requirePaletteColour(int colour);
// Colours first to last of a palette, each 0-15 and in order.
void requireColourRange(int first, int last);
// The number of colours given for one palette, 1-16.
void requirePaletteColourCount(std::size_t count);
// One of the 256 entries of the colour table, 0-255.
void requireTableEntry(int entry);
// A finite hue turn and lightness change and a finite chroma scale of 0 or more.
void requireShift(const PaletteShift& shift);
// The length of a whole Sheet image, which every edit changes.
void requireWholeSheet(std::size_t size);

}  // namespace sheet
