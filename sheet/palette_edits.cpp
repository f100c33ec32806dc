#include "sheet/palette_edits.h"

#include <cstring>

#include "sheet/edit_cycle.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

void requirePaletteIndex(int paletteIndex) {
    if (paletteIndex < 0 || paletteIndex >= kPaletteCount) {
        throw SheetError("palette " + std::to_string(paletteIndex + 1) + " does not exist (1-" +
                         std::to_string(kPaletteCount) + ")");
    }
}

void requireIndex(std::uint8_t index) {
    if (index >= kPaletteCount) {
        throw SheetError("palette index " + std::to_string(index) + " is not between 0 and " +
                         std::to_string(kPaletteCount - 1));
    }
}

void requireEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kEntryCount)) {
        throw SheetError("colour-table entry " + std::to_string(entry) + " does not exist (0-" +
                         std::to_string(kEntryCount - 1) + ")");
    }
}

// "hero palette 3" for palette index 2 of "hero.bmp": the name a GIMP palette is given.
std::string exportName(const std::string& sheetPath, int paletteIndex) {
    std::string name = baseName(sheetPath);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name + " palette " + std::to_string(paletteIndex + 1);
}

}  // namespace

void copyPaletteInBytes(std::uint8_t* bytes, int sourceIndex, int targetIndex) {
    std::memmove(bytes + paletteOffset(targetIndex), bytes + paletteOffset(sourceIndex),
                 kPaletteBytes);
}

PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex) {
    PaletteColours colours{};
    for (int m = 0; m < kColoursPerPalette; ++m) {
        const std::uint8_t* entry = bytes + entryOffset(paletteIndex * kColoursPerPalette + m);
        colours[static_cast<std::size_t>(m)] =
            Rgb{entry[kRedByte], entry[kGreenByte], entry[kBlueByte]};
    }
    return colours;
}

void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour) {
    std::uint8_t* at = bytes + entryOffset(entry);
    at[kBlueByte] = colour.blue;
    at[kGreenByte] = colour.green;
    at[kRedByte] = colour.red;
}

void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex,
                              const PaletteColours& colours) {
    for (int m = 0; m < kColoursPerPalette; ++m) {
        setEntryColourInBytes(bytes, paletteIndex * kColoursPerPalette + m,
                              colours[static_cast<std::size_t>(m)]);
    }
}

SheetChange copyPaletteChange(std::uint8_t source, std::uint8_t target) {
    requireIndex(source);
    requireIndex(target);
    return [source, target](WorkingState& s) {
        copyPaletteInBytes(s.WorkBuffer.data(), source, target);
    };
}

void CopyPalette(WorkingState& state, std::uint8_t source, std::uint8_t target) {
    EditSheet(state, copyPaletteChange(source, target));
}

void ExportPalette(WorkingState& state, int palette, const std::string& path) {
    requirePaletteIndex(palette);
    // The target's kind is checked before the Sheet is read, so a wrong name costs nothing.
    paletteFormatOf(path);
    requireLoaded(state);
    readCheckedSheet(state, state.SheetPath);
    writePaletteFile(state.Files, path, paletteColoursOf(state.WorkBuffer.data(), palette),
                     exportName(state.SheetPath, palette));
}

void ImportPalette(WorkingState& state, int palette, const std::string& path) {
    requirePaletteIndex(palette);
    const PaletteColours colours = readPaletteFile(state.Files, path);
    EditSheet(state, [&](WorkingState& s) {
        setPaletteColoursInBytes(s.WorkBuffer.data(), palette, colours);
    });
}

void SetEntryColour(WorkingState& state, int entry, Rgb colour) {
    requireEntry(entry);
    EditSheet(state,
              [&](WorkingState& s) { setEntryColourInBytes(s.WorkBuffer.data(), entry, colour); });
}

}  // namespace sheet
