#include "sheet/palette_edits.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sheet/argument_checks.h"
#include "sheet/colour_entry.h"
#include "sheet/edit_cycle.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// "hero palette 3" for palette index 2 of "hero.bmp": the name a GIMP palette is given.
std::string exportName(const std::string& sheetPath, PaletteIndex palette) {
    std::string name = baseName(sheetPath);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name + " palette " + std::to_string(palette.number());
}

}  // namespace

void copyPaletteInBytes(std::uint8_t* bytes, int sourceIndex, int targetIndex) {
    std::memmove(bytes + paletteOffset(targetIndex), bytes + paletteOffset(sourceIndex),
                 kPaletteBytes);
}

PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex) {
    PaletteColours colours{};
    for (int m = 0; m < kColoursPerPalette; ++m) {
        colours[static_cast<std::size_t>(m)] =
            entryRgb(bytes + entryOffset(paletteIndex * kColoursPerPalette + m));
    }
    return colours;
}

void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour) {
    setEntryRgb(bytes + entryOffset(entry), colour);
}

void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex, std::span<const Rgb> colours) {
    for (std::size_t m = 0; m < colours.size(); ++m) {
        setEntryColourInBytes(bytes, paletteIndex * kColoursPerPalette + static_cast<int>(m),
                              colours[m]);
    }
}

SheetEdit copyPaletteChange(PaletteIndex source, PaletteIndex target) {
    return SheetEdit([source, target](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
        copyPaletteInBytes(bytes.data(), source.index(), target.index());
    });
}

SheetEdit setPaletteColoursChange(PaletteIndex palette, std::span<const Rgb> colours) {
    requirePaletteColourCount(colours.size());
    PaletteColours kept{};
    std::copy(colours.begin(), colours.end(), kept.begin());
    const std::size_t count = colours.size();
    return SheetEdit([palette, kept, count](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
        setPaletteColoursInBytes(bytes.data(), palette.index(), {kept.data(), count});
    });
}

SheetEdit setEntryColourChange(int entry, Rgb colour) {
    requireTableEntry(entry);
    return SheetEdit([entry, colour](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
        setEntryColourInBytes(bytes.data(), entry, colour);
    });
}

void CopyPalette(WorkingState& state, PaletteIndex source, PaletteIndex target) {
    EditSheet(state, copyPaletteChange(source, target));
}

void ExportPalette(WorkingState& state, PaletteIndex palette, const std::string& path) {
    // The target's kind is checked before the Sheet is read, so a wrong name costs nothing.
    paletteFormatOf(path);
    requireLoaded(state);
    readCheckedSheet(state, state.SheetPath);
    writePaletteFile(state.Files, path, paletteColoursOf(state.WorkBuffer.data(), palette.index()),
                     exportName(state.SheetPath, palette));
}

PaletteImport ImportPalette(WorkingState& state, PaletteIndex palette, const std::string& path) {
    const PaletteFileColours colours = readPaletteFile(state.Files, path);
    EditSheet(state, setPaletteColoursChange(palette, colours.taken()));
    return {colours.count, colours.held};
}

std::string importSummary(const PaletteImport& import) {
    const auto colours = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " colour" : " colours");
    };
    const auto range = [](std::size_t first, std::size_t last) {
        return first == last ? "colour " + std::to_string(first)
                             : "colours " + std::to_string(first) + "-" + std::to_string(last);
    };
    constexpr std::size_t kWhole = kColoursPerPalette;
    if (import.count < kWhole) {
        return colours(import.count) + ", into " + range(0, import.count - 1) + "; " +
               range(import.count, kWhole - 1) + " kept";
    }
    if (import.held > kWhole) {
        return "the first " + std::to_string(kWhole) + " of its " + colours(import.held);
    }
    return colours(kWhole);
}

void SetEntryColour(WorkingState& state, int entry, Rgb colour) {
    EditSheet(state, setEntryColourChange(entry, colour));
}

}  // namespace sheet
