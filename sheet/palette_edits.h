#pragma once

#include <cstdint>
#include <string>

#include "palette_file.h"
#include "working_state.h"

// Edits and exports of colours: one palette to or from a palette file, one entry set directly.
namespace sheet {

// Writes palette index Palette (0-15) of the Sheet at SheetPath to the palette file at `path`,
// in the format its extension names. The Sheet is only read.
void ExportPalette(WorkingState& state, int Palette, const std::string& path);

// Reads the palette file at `path` and, only when it holds sixteen colours, writes them into the
// blue, green and red bytes of palette index Palette (0-15) of the Sheet, reserved bytes kept.
void ImportPalette(WorkingState& state, int Palette, const std::string& path);

// Sets the blue, green and red bytes of colour-table entry Entry (0-255), reserved byte kept.
void SetEntryColour(WorkingState& state, int Entry, Rgb colour);

// The in-memory passes, over a Sheet image (colour table at its fixed place) in `bytes`.
PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex);
void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex, const PaletteColours& colours);
void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour);

}  // namespace sheet
