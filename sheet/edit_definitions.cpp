#include "sheet/edit_definitions.h"

#include <sstream>
#include <utility>

#include "sheet/argument_checks.h"
#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/sheet_layout.h"

namespace sheet::edits {

namespace {

std::string number(int n) {
    return std::to_string(n);
}

std::string number(PaletteIndex palette) {
    return std::to_string(palette.number());
}

}  // namespace

std::string paletteButtonText(int n) {
    return "Switch to palettes " + number(n) + "-" + number(n + kPortraitPaletteStep);
}

NamedEdit paletteButton(int n, bool oldLayout) {
    SheetEdit change = paletteButtonChange(n, oldLayout);
    return {paletteButtonText(n),
            "sprites on palette " + number(n) + ", " + (oldLayout ? "old" : "new") +
                "-layout portrait on palette " + number(n + kPortraitPaletteStep),
            std::move(change)};
}

NamedEdit nullPalette() {
    return {kNullPaletteText, "every pixel on palette 1", nullPaletteChange()};
}

NamedEdit convertToNewLayout() {
    return {kConvertNewText, "portrait band moved to the new layout", newLayoutChange()};
}

NamedEdit revertToOldLayout() {
    return {kRevertOldText, "portrait band moved to the old layout", oldLayoutChange()};
}

std::string copyPaletteMenuText(PaletteIndex source) {
    return "Copy palette " + number(source) + " to";
}

NamedEdit copyPalette(PaletteIndex source, PaletteIndex target) {
    return {"Copy palette " + number(source) + " to " + number(target),
            "palette " + number(source) + " copied over palette " + number(target),
            copyPaletteChange(source, target)};
}

NamedEdit swapPalettes(PaletteIndex first, PaletteIndex second) {
    return {"Swap palettes " + number(first) + " and " + number(second),
            "palettes " + number(first) + " and " + number(second) + " swapped",
            swapPalettesChange(first, second)};
}

std::string newVariantMenuText(PaletteIndex source) {
    return "New variant of palette " + number(source) + "…";
}

NamedEdit shiftPalette(PaletteIndex from, PaletteIndex to, const PaletteShift& shift,
                       int firstEntry, int lastEntry) {
    SheetEdit change = shiftPaletteChange(from, to, shift, firstEntry, lastEntry);
    std::ostringstream confirmation;
    confirmation << "palette " << to.number() << " is palette " << from.number() << " with colours "
                 << firstEntry << "-" << lastEntry << " shifted (hue " << shift.hueDegrees
                 << ", chroma x" << shift.chromaScale << ", lightness " << shift.lightnessDelta
                 << ")";
    return {"Variant of palette " + number(from) + " in palette " + number(to), confirmation.str(),
            std::move(change)};
}

std::string rampMenuText(int entryA, int entryB) {
    return "Ramp from colour " + number(entryA) + " to colour " + number(entryB);
}

NamedEdit rampPalette(PaletteIndex palette, int entryA, int entryB) {
    SheetEdit change = rampPaletteChange(palette, entryA, entryB);
    return {"Ramp in palette " + number(palette) + " from colour " + number(entryA) + " to " +
                number(entryB),
            "palette " + number(palette) + " ramped from colour " + number(entryA) + " to colour " +
                number(entryB),
            std::move(change)};
}

std::string importPaletteMenuText(PaletteIndex palette) {
    return "Import palette " + number(palette) + "…";
}

PaletteImportEdit importPalette(FileLayer& files, PaletteIndex palette, const std::string& file,
                                int first) {
    // A wrong first colour is refused before the file is read.
    requirePaletteColour(first);
    PaletteImportChange imported =
        paletteImportChange(palette, readPaletteFile(files, file), first);
    return {
        {"Import palette " + number(palette),
         "palette " + number(palette) + " read from " + file + ": " + importSummary(imported.taken),
         std::move(imported.change)},
        imported.taken};
}

NamedEdit entryColour(int entry, Rgb colour) {
    SheetEdit change = setEntryColourChange(entry, colour);
    return {"Set colour " + number(entry % kColoursPerPalette) + " of palette " +
                number(entry / kColoursPerPalette + 1),
            "colour " + number(entry % kColoursPerPalette) + " of palette " +
                number(entry / kColoursPerPalette + 1) + " set",
            std::move(change)};
}

}  // namespace sheet::edits
