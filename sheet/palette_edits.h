#pragma once

#include <cstdint>
#include <string>

#include "sheet/palette_file.h"
#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

// Edits and exports of colours: one palette copied over another, one palette to or from a
// palette file, one entry set directly.
namespace sheet {

// Palette index `target` (0-15) gets the sixteen colours of palette index `source`.
void CopyPalette(WorkingState& state, std::uint8_t source, std::uint8_t target);
// The change behind CopyPalette(), for EditSheet(), EditSheets() and the previews; the indices
// are checked here.
SheetEdit copyPaletteChange(std::uint8_t source, std::uint8_t target);

// Writes palette index `palette` (0-15) of the Sheet at SheetPath to the palette file at `path`,
// in the format its extension names. The Sheet is only read.
void ExportPalette(WorkingState& state, int palette, const std::string& path);

// Reads the palette file at `path` and, only when it holds sixteen colours, writes them into the
// blue, green and red bytes of palette index `palette` (0-15) of the Sheet, reserved bytes kept.
void ImportPalette(WorkingState& state, int palette, const std::string& path);

// Sets the blue, green and red bytes of colour-table entry `entry` (0-255), reserved byte kept.
void SetEntryColour(WorkingState& state, int entry, Rgb colour);

// The changes behind ImportPalette() and SetEntryColour(), once the colours are known; the index
// and the entry are checked here.
SheetEdit setPaletteColoursChange(int palette, const PaletteColours& colours);
SheetEdit setEntryColourChange(int entry, Rgb colour);

// The in-memory passes, over a Sheet image (colour table at its fixed place) in `bytes`.
void copyPaletteInBytes(std::uint8_t* bytes, int sourceIndex, int targetIndex);
PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex);
void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex, const PaletteColours& colours);
void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour);

}  // namespace sheet
