#pragma once

#include <array>
#include <cstdint>

#include "sheet/palette_index.h"
#include "sheet/palette_shift.h"
#include "sheet/rgb.h"
#include "sheet/sheet_edit.h"
#include "sheet/sheet_layout.h"
#include "sheet/working_state.h"

// Colour variants of palettes: a palette shifted in OKLCH, a ramp between two entries in OKLab,
// and two palettes swapped. The shift and the ramp change only blue, green and red bytes; a swap
// moves whole palettes, reserved bytes included. Palettes are indices 0-15, entries within a
// palette 0-15.
namespace sheet {

// The 256 entries of a colour table as they lie in the file: blue, green, red, reserved.
using ColourTable = std::array<std::uint8_t, kColourTableSize>;

// The colour table of a Sheet image (the file's bytes from offset 0), and its replacement there.
ColourTable colourTableOf(const std::uint8_t* sheetBytes);
void setColourTable(std::uint8_t* sheetBytes, const ColourTable& table);

// The colours a shift changes unless others are chosen: 1-15. Colour 0 is the background of a
// sheet's palettes and keeps its colour, so that a variant does not tint the backdrop.
inline constexpr int kDefaultFirstShiftedEntry = 1;
inline constexpr int kDefaultLastShiftedEntry = kColoursPerPalette - 1;

// One colour shifted; the identity shift returns `colour` itself.
Rgb shiftedColour(Rgb colour, const PaletteShift& shift);

// The table passes behind the edits: each returns the colour table that the edit of the same name
// writes. They throw SheetError on an index, entry or shift out of range.

// Palette `to` gets palette `from` with entries firstEntry to lastEntry shifted and the others
// copied unchanged. `from` and `to` may be the same palette.
ColourTable shiftedTable(const ColourTable& table, int from, int to, const PaletteShift& shift,
                         int firstEntry, int lastEntry);
// The entries of `palette` strictly between entryA and entryB (either order) become even steps
// from one end's colour to the other's in OKLab; the two ends keep theirs.
ColourTable rampedTable(const ColourTable& table, int palette, int entryA, int entryB);
// Palettes a and b change places: all 64 bytes of each, reserved bytes included.
ColourTable swappedTable(const ColourTable& table, int a, int b);

// The edits: each is one EditSheet of the Sheet at SheetPath (safe write, one view reload).
// Arguments are checked before the file is opened.
void ShiftPalette(WorkingState& state, PaletteIndex from, PaletteIndex to,
                  const PaletteShift& shift, int firstEntry, int lastEntry);
void RampPalette(WorkingState& state, PaletteIndex palette, int entryA, int entryB);
void SwapPalettes(WorkingState& state, PaletteIndex a, PaletteIndex b);

// The changes behind the three edits, for EditSheet(), EditSheets() and the previews; the
// arguments are checked when the change is made, before any file is opened.
SheetEdit shiftPaletteChange(PaletteIndex from, PaletteIndex to, const PaletteShift& shift,
                             int firstEntry, int lastEntry);
SheetEdit rampPaletteChange(PaletteIndex palette, int entryA, int entryB);
SheetEdit swapPalettesChange(PaletteIndex a, PaletteIndex b);

}  // namespace sheet
