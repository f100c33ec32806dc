#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/palette_index.h"
#include "sheet/rgb.h"
#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

// Edits and exports of colours: one palette copied over another, one palette to or from a
// palette file, one entry set directly.
namespace sheet {

// Palette `target` gets the sixteen colours of palette `source`.
void CopyPalette(WorkingState& state, PaletteIndex source, PaletteIndex target);
// The change behind CopyPalette(), for EditSheet(), EditSheets() and the previews.
SheetEdit copyPaletteChange(PaletteIndex source, PaletteIndex target);

// Writes palette `palette` of the Sheet at SheetPath to the palette file at `path`, in the format
// its extension names. The Sheet is only read.
void ExportPalette(WorkingState& state, PaletteIndex palette, const std::string& path);

// What an import took from its palette file: `count` colours (1-16) into the colours of the
// palette from colour `first` on, of the `held` that the file holds.
struct PaletteImport {
    std::size_t count = 0;
    std::size_t held = 0;
    std::size_t first = 0;
};

// The import's rule, which every import follows: the file's colours in order into palette
// `palette` from colour `first` (0-15) on, as many as the file holds and the palette has room
// for from there; the other colours and the reserved bytes are kept. The change, and what it
// takes.
struct PaletteImportChange {
    SheetEdit change;
    PaletteImport taken;
};
PaletteImportChange paletteImportChange(PaletteIndex palette, const PaletteFileColours& colours,
                                        int first = 0);

// Reads the palette file at `path` and imports it into palette `palette` of the Sheet from colour
// `first` on (see paletteImportChange). A file that does not parse is refused before the Sheet is
// touched.
PaletteImport ImportPalette(WorkingState& state, PaletteIndex palette, const std::string& path,
                            int first = 0);

// What an import took, for the command line and the window: "16 colours", "8 colours, into
// colours 0-7; colours 8-15 kept", "the first 16 of its 256 colours", "3 colours, into colours
// 1-3; colour 0 and colours 4-15 kept".
std::string importSummary(const PaletteImport& import);

// Sets the blue, green and red bytes of colour-table entry `entry` (0-255), reserved byte kept.
void SetEntryColour(WorkingState& state, int entry, Rgb colour);

// The changes behind ImportPalette() and SetEntryColour(), once the colours are known: the
// colours of palette `palette` from colour `first` on get `colours` (1-16 of them, as many as
// fit from there). The count, the first colour and the entry are checked here.
SheetEdit setPaletteColoursChange(PaletteIndex palette, std::span<const Rgb> colours,
                                  int first = 0);
SheetEdit setEntryColourChange(int entry, Rgb colour);

// The in-memory passes, over a Sheet image (colour table at its fixed place) in `bytes`.
void copyPaletteInBytes(std::uint8_t* bytes, int sourceIndex, int targetIndex);
PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex);
void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex, std::span<const Rgb> colours,
                              int first = 0);
void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour);

}  // namespace sheet
