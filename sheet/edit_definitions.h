#pragma once

#include <span>
#include <string>

#include "sheet/named_edit.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/palette_index.h"
#include "sheet/palette_variants.h"

// Every edit of a sheet, each defined once: its command-line words, the text the window shows for
// it, and the factory of its NamedEdit (its change, its label, which is the undo step's name, and
// its command-line confirmation). The window, the command line and the undo history take their
// words from here. An edit is added by one definition here (or in a file of its own beside this
// one), one row of the command line and one line where the window lists its edits.
namespace sheet::edits {

// The palette buttons: sprites on palette n (1-8), the portrait block of the layout `oldLayout`
// names on palette n + 8. The button's text is its label.
inline constexpr EditCommandWords kPalettesCommand{
    "palettes", "sprites to palette N, portrait to N+8 (like \"Switch to palettes N-(N+8)\")"};
std::string paletteButtonText(int n);
NamedEdit paletteButton(int n, bool oldLayout);

// "Null palette": every pixel on palette 1.
inline constexpr EditCommandWords kNullPaletteCommand{
    "null-palette", "every pixel to palette 1 (like \"Null palette\")"};
inline constexpr const char* kNullPaletteText = "Null palette";
NamedEdit nullPalette();

// The portrait band to the new layout, and back to the old.
inline constexpr EditCommandWords kConvertNewCommand{
    "convert-new", "portrait band to the new layout (like \"Convert to new tavrel\")"};
inline constexpr const char* kConvertNewText = "Convert to new tavrel";
NamedEdit convertToNewLayout();
inline constexpr EditCommandWords kRevertOldCommand{
    "revert-old", "portrait band back to the old layout (like \"Revert to old tavrel\")"};
inline constexpr const char* kRevertOldText = "Revert to old tavrel";
NamedEdit revertToOldLayout();

// Palette `target` gets the colours of palette `source`. The window's menu of a palette offers
// it as copyPaletteMenuText(source) with one item per target.
inline constexpr EditCommandWords kCopyPaletteCommand{"copy-palette",
                                                      "copy palette FROM over palette TO"};
std::string copyPaletteMenuText(PaletteIndex source);
NamedEdit copyPalette(PaletteIndex source, PaletteIndex target);

// Palettes `first` and `second` exchanged.
inline constexpr EditCommandWords kSwapPalettesCommand{"swap-palettes",
                                                       "palettes A and B exchange their colours"};
inline constexpr const char* kSwapPalettesMenuText = "Swap with palette…";
NamedEdit swapPalettes(PaletteIndex first, PaletteIndex second);

// Palette `to` gets palette `from` with colours firstEntry to lastEntry shifted: a variant.
inline constexpr EditCommandWords kShiftPaletteCommand{
    "shift-palette", "palette TO gets palette FROM with colours shifted in OKLCH"};
std::string newVariantMenuText(PaletteIndex source);
NamedEdit shiftPalette(PaletteIndex from, PaletteIndex to, const PaletteShift& shift,
                       int firstEntry, int lastEntry);

// The colours of `palette` strictly between entryA and entryB become a ramp.
inline constexpr EditCommandWords kRampCommand{
    "ramp", "colours of palette N between A and B become even steps from A to B in OKLab"};
std::string rampMenuText(int entryA, int entryB);
NamedEdit rampPalette(PaletteIndex palette, int entryA, int entryB);

// The colours of `palette` from colour `first` (0-15) on read from the palette file at `file`
// (see paletteImportChange), which is read (and refused when it does not parse) before any sheet
// is touched; what it took comes with the edit.
inline constexpr EditCommandWords kImportPaletteCommand{
    "import-palette",
    "replace the first colours of palette N of SHEET by those of a palette file (up to 16)"};
std::string importPaletteMenuText(PaletteIndex palette);
struct PaletteImportEdit {
    NamedEdit edit;
    PaletteImport taken;
};
PaletteImportEdit importPalette(FileLayer& files, PaletteIndex palette, const std::string& file,
                                int first = 0);

// Colour-table entry `entry` (0-255) set to `colour`.
NamedEdit entryColour(int entry, Rgb colour);

// The labels of the window's rewrites of a whole file: as a standard sheet, another program's
// save taken as a step, and that save's colours put back in the order the window had (the
// answer that does it says the same words).
inline constexpr const char* kRewriteLabel = "Rewrite as a standard sheet";
inline constexpr const char* kOutsideChangeLabel = "Changed by another program";
inline constexpr const char* kPutBackOrderLabel = "Put back in Sheetpal's order";

}  // namespace sheet::edits
