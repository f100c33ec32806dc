#include "sheet/palette_variants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "sheet/argument_checks.h"
#include "sheet/colour_entry.h"
#include "sheet/colour_space.h"
#include "sheet/edit_cycle.h"

namespace sheet {

namespace {

constexpr double kFullTurn = 360.0;

void checkShift(int from, int to, const PaletteShift& shift, int firstEntry, int lastEntry) {
    requirePaletteIndex(from);
    requirePaletteIndex(to);
    requireColourRange(firstEntry, lastEntry);
    requireShift(shift);
}

void checkRamp(int palette, int entryA, int entryB) {
    requirePaletteIndex(palette);
    requirePaletteColour(entryA);
    requirePaletteColour(entryB);
}

void checkSwap(int a, int b) {
    requirePaletteIndex(a);
    requirePaletteIndex(b);
}

bool isIdentity(const PaletteShift& shift) {
    return shift == PaletteShift{};
}

// Offset within the colour table of entry m of palette p.
std::size_t tableOffset(int p, int m) {
    return kEntryBytes * static_cast<std::size_t>(p * kColoursPerPalette + m);
}

Rgb colourAt(const ColourTable& table, int p, int m) {
    return entryRgb(table.data() + tableOffset(p, m));
}

// Blue, green and red of one entry; the reserved byte stays.
void setColourAt(ColourTable& table, int p, int m, Rgb colour) {
    setEntryRgb(table.data() + tableOffset(p, m), colour);
}

// A change that applies a table pass to the colour table of the Sheet being edited.
SheetEdit colourTableChange(std::function<ColourTable(const ColourTable&)> pass) {
    return SheetEdit([pass = std::move(pass)](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
        setColourTable(bytes.data(), pass(colourTableOf(bytes.data())));
    });
}

}  // namespace

ColourTable colourTableOf(const std::uint8_t* sheetBytes) {
    ColourTable table{};
    std::memcpy(table.data(), sheetBytes + kColourTableOffset, table.size());
    return table;
}

void setColourTable(std::uint8_t* sheetBytes, const ColourTable& table) {
    std::memcpy(sheetBytes + kColourTableOffset, table.data(), table.size());
}

Rgb shiftedColour(Rgb colour, const PaletteShift& shift) {
    if (isIdentity(shift)) {
        return colour;
    }
    Oklch lch = oklchOf(oklabOf(colour));
    lch.hue = std::fmod(lch.hue + shift.hueDegrees, kFullTurn);
    lch.chroma *= shift.chromaScale;
    lch.lightness += shift.lightnessDelta;
    return rgbOf(lch);
}

ColourTable shiftedTable(const ColourTable& table, int from, int to, const PaletteShift& shift,
                         int firstEntry, int lastEntry) {
    checkShift(from, to, shift, firstEntry, lastEntry);
    ColourTable result = table;
    for (int m = 0; m < kColoursPerPalette; ++m) {
        const Rgb source = colourAt(table, from, m);
        const bool inRange = m >= firstEntry && m <= lastEntry;
        setColourAt(result, to, m, inRange ? shiftedColour(source, shift) : source);
    }
    return result;
}

ColourTable rampedTable(const ColourTable& table, int palette, int entryA, int entryB) {
    checkRamp(palette, entryA, entryB);
    const int low = std::min(entryA, entryB);
    const int high = std::max(entryA, entryB);
    const Oklab start = oklabOf(colourAt(table, palette, low));
    const Oklab end = oklabOf(colourAt(table, palette, high));
    ColourTable result = table;
    for (int m = low + 1; m < high; ++m) {
        const double t = static_cast<double>(m - low) / static_cast<double>(high - low);
        const Oklab step{start.lightness + t * (end.lightness - start.lightness),
                         start.a + t * (end.a - start.a), start.b + t * (end.b - start.b)};
        setColourAt(result, palette, m, rgbOf(step));
    }
    return result;
}

ColourTable swappedTable(const ColourTable& table, int a, int b) {
    checkSwap(a, b);
    // All 64 bytes change places, reserved bytes too, so each palette keeps what makes it count
    // as in use for the release export.
    ColourTable result = table;
    std::memcpy(result.data() + tableOffset(a, 0), table.data() + tableOffset(b, 0), kPaletteBytes);
    std::memcpy(result.data() + tableOffset(b, 0), table.data() + tableOffset(a, 0), kPaletteBytes);
    return result;
}

SheetEdit shiftPaletteChange(PaletteIndex from, PaletteIndex to, const PaletteShift& shift,
                             int firstEntry, int lastEntry) {
    checkShift(from.index(), to.index(), shift, firstEntry, lastEntry);
    return colourTableChange([=](const ColourTable& table) {
        return shiftedTable(table, from.index(), to.index(), shift, firstEntry, lastEntry);
    });
}

SheetEdit rampPaletteChange(PaletteIndex palette, int entryA, int entryB) {
    checkRamp(palette.index(), entryA, entryB);
    return colourTableChange([=](const ColourTable& table) {
        return rampedTable(table, palette.index(), entryA, entryB);
    });
}

SheetEdit swapPalettesChange(PaletteIndex a, PaletteIndex b) {
    return colourTableChange(
        [=](const ColourTable& table) { return swappedTable(table, a.index(), b.index()); });
}

void ShiftPalette(WorkingState& state, PaletteIndex from, PaletteIndex to,
                  const PaletteShift& shift, int firstEntry, int lastEntry) {
    EditSheet(state, shiftPaletteChange(from, to, shift, firstEntry, lastEntry));
}

void RampPalette(WorkingState& state, PaletteIndex palette, int entryA, int entryB) {
    EditSheet(state, rampPaletteChange(palette, entryA, entryB));
}

void SwapPalettes(WorkingState& state, PaletteIndex a, PaletteIndex b) {
    EditSheet(state, swapPalettesChange(a, b));
}

}  // namespace sheet
