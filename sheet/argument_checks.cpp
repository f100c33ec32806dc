/*
 * Each argument of an edit gets a range check that throws SheetError naming the bad value and the
 * bounds allowed, so the user reads messages like "palette 17 is not between 1 and 16". All range
 * checks go through one helper that takes long long, which holds both the int arguments and a
 * colour count. The shift check also requires finite numbers.
 */
#include "sheet/argument_checks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "sheet/palette_buttons.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// Both bounds are inclusive, so low and high themselves pass.
void requireBetween(const char* what, long long value, long long low, long long high) {
    if (value < low || value > high) {
        throw SheetError(std::string(what) + " " + std::to_string(value) + " is not between " +
                         std::to_string(low) + " and " + std::to_string(high));
    }
}

// The shortest text that reads back as `value` ("0.5", "-2", "nan").
std::string numberText(double value) {
    // std::to_chars writes the shortest form that reads back exactly and adds no terminator, so
    // the text runs only up to the pointer it returns.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

void requireFinite(const char* what, double value) {
    if (!std::isfinite(value)) {
        throw SheetError(std::string(what) + " " + numberText(value) + " is not a finite number");
    }
}

}  // namespace

void requirePaletteColourCount(std::size_t count) {
    requireBetween("a count of colours", static_cast<long long>(count), 1, kColoursPerPalette);
}

void requirePaletteNumber(int number) {
    requireBetween("palette", number, 1, kPaletteCount);
}

void requirePaletteButton(int n) {
    requireBetween("palette button", n, 1, kPaletteButtonCount);
}

void requirePaletteIndex(int index) {
    // The index is checked as the number index + 1 so that the message shows the number the user
    // typed: index 16 reports palette 17.
    requirePaletteNumber(index + 1);
}

void requirePaletteColour(int colour) {
    requireBetween("palette colour", colour, 0, kColoursPerPalette - 1);
}

void requireColourRange(int first, int last) {
    // Each end is checked before the order, so 20-3 reports colour 20 and not a range that runs
    // backwards.
    requirePaletteColour(first);
    requirePaletteColour(last);
    if (first > last) {
        throw SheetError("the range of colours " + std::to_string(first) + "-" +
                         std::to_string(last) + " runs backwards");
    }
}

void requireTableEntry(int entry) {
    requireBetween("colour-table entry", entry, 0, static_cast<long long>(kEntryCount) - 1);
}

void requireShift(const PaletteShift& shift) {
    // Finiteness is checked first, so a NaN chroma scale, which fails every comparison, is
    // reported as not finite instead of slipping past the lower bound.
    requireFinite("hue turn", shift.hueDegrees);
    requireFinite("lightness change", shift.lightnessDelta);
    requireFinite("chroma scale", shift.chromaScale);
    if (shift.chromaScale < kLeastChromaScale) {
        throw SheetError("chroma scale " + numberText(shift.chromaScale) + " is not 0 or more");
    }
}

void requireWholeSheet(std::size_t size) {
    if (size != kSheetFileSize) {
        throw SheetError("an edit changes the " + std::to_string(kSheetFileSize) +
                         " bytes of a whole sheet, not " + std::to_string(size));
    }
}

}  // namespace sheet
