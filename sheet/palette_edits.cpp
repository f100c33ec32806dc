/*
 * Builds the colour edits of a Sheet as SheetEdit closures that run over a byte image of it, and
 * offers the commands that apply them through EditSheet. Each change function checks its arguments
 * when the change is built, captures what it needs by value, and leaves the byte work to the
 * in-memory passes, which find entries through paletteOffset and entryOffset. ExportPalette is the
 * one command that only reads: it loads the Sheet into WorkBuffer and writes a palette file from
 * it. importSummary turns the PaletteImport an import returns into the words its callers show.
 */
#include "sheet/palette_edits.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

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
    // The dot > 0 test keeps a name that starts with its only dot, such as ".hero", whole instead
    // of leaving it empty.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name + " palette " + std::to_string(palette.number());
}

}  // namespace

void copyPaletteInBytes(std::uint8_t* bytes, int sourceIndex, int targetIndex) {
    // memmove stays defined when source and target are the same palette and the two ranges
    // coincide, which memcpy does not promise.
    std::memmove(bytes + paletteOffset(targetIndex), bytes + paletteOffset(sourceIndex),
                 kPaletteBytes);
}

PaletteColours paletteColoursOf(const std::uint8_t* bytes, int paletteIndex) {
    PaletteColours colours{};
    // Colour m of palette p is table entry p * kColoursPerPalette + m; with sixteen colours a
    // palette, colour 5 of palette 2 is entry 37.
    for (int m = 0; m < kColoursPerPalette; ++m) {
        colours[static_cast<std::size_t>(m)] =
            entryRgb(bytes + entryOffset(paletteIndex * kColoursPerPalette + m));
    }
    return colours;
}

void setEntryColourInBytes(std::uint8_t* bytes, int entry, Rgb colour) {
    setEntryRgb(bytes + entryOffset(entry), colour);
}

void setPaletteColoursInBytes(std::uint8_t* bytes, int paletteIndex, std::span<const Rgb> colours,
                              int first) {
    // No bounds are checked here; callers keep first + colours.size() within the palette, as
    // setPaletteColoursChange does.
    for (std::size_t m = 0; m < colours.size(); ++m) {
        setEntryColourInBytes(
            bytes, paletteIndex * kColoursPerPalette + first + static_cast<int>(m), colours[m]);
    }
}

SheetEdit copyPaletteChange(PaletteIndex source, PaletteIndex target) {
    // Both indices are captured by value, so the edit can run later and more than once; the
    // Scratch argument is not used.
    return SheetEdit([source, target](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
        copyPaletteInBytes(bytes.data(), source.index(), target.index());
    });
}

SheetEdit setPaletteColoursChange(PaletteIndex palette, std::span<const Rgb> colours, int first) {
    requirePaletteColourCount(colours.size());
    requirePaletteColour(first);
    // The last colour written is one of the palette's too.
    requirePaletteColour(first + static_cast<int>(colours.size()) - 1);
    // The colours are copied into a fixed array that the closure owns, since the span's storage
    // may be gone when the edit runs; count says how many of its entries are real.
    PaletteColours kept{};
    std::copy(colours.begin(), colours.end(), kept.begin());
    const std::size_t count = colours.size();
    return SheetEdit(
        [palette, kept, count, first](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
            setPaletteColoursInBytes(bytes.data(), palette.index(), {kept.data(), count}, first);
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
    // The colours come from WorkBuffer just after readCheckedSheet(), so they are those of the
    // Sheet as read here.
    writePaletteFile(state.Files, path, paletteColoursOf(state.WorkBuffer.data(), palette.index()),
                     exportName(state.SheetPath, palette));
}

PaletteImportChange paletteImportChange(PaletteIndex palette, const PaletteFileColours& colours,
                                        int first) {
    requirePaletteColour(first);
    // Example: first 12 leaves room for 4, so a file of 16 colours gives 4 of them and taken {4,
    // 16, 12}.
    const std::size_t room = static_cast<std::size_t>(kColoursPerPalette - first);
    const std::size_t count = std::min(colours.count, room);
    return {setPaletteColoursChange(palette, colours.taken().first(count), first),
            {count, colours.held, static_cast<std::size_t>(first)}};
}

PaletteImport ImportPalette(WorkingState& state, PaletteIndex palette, const std::string& path,
                            int first) {
    // Checked before the file is read, so a bad start is refused without touching the file.
    requirePaletteColour(first);
    PaletteImportChange imported =
        paletteImportChange(palette, readPaletteFile(state.Files, path), first);
    EditSheet(state, std::move(imported.change));
    return imported.taken;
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
    std::string taken = colours(import.count);
    // Example: count 4, held 16, first 12 gives "the first 4 of its 16 colours, into colours
    // 12-15; colours 0-11 kept".
    if (import.held > import.count) {
        taken = (import.count == 1 ? std::string("the first")
                                   : "the first " + std::to_string(import.count)) +
                " of its " + colours(import.held);
    }
    // One past the last colour written.
    const std::size_t end = import.first + import.count;
    // A whole palette written from colour 0 needs no range and no kept part.
    if (import.first == 0 && end == kWhole) {
        return taken;
    }
    // The colours before first and those after the last written are named separately and joined
    // with "and".
    std::string kept = import.first > 0 ? range(0, import.first - 1) : std::string();
    if (end < kWhole) {
        kept += (kept.empty() ? "" : " and ") + range(end, kWhole - 1);
    }
    return taken + ", into " + range(import.first, end - 1) + "; " + kept + " kept";
}

void SetEntryColour(WorkingState& state, int entry, Rgb colour) {
    EditSheet(state, setEntryColourChange(entry, colour));
}

}  // namespace sheet
