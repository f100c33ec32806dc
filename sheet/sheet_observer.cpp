/*
 * Works out which palettes and which stored pixel rows differ between a sheet's bytes before and
 * after a change. Each is a bitset filled one range at a time by rangeDiffers, with palette p at
 * paletteOffset(p) and row r at rowOffset(r).
 */
#include "sheet/sheet_observer.h"

#include <algorithm>
#include <cstddef>

namespace sheet {

namespace {

// Whether bytes `at` to `at + count - 1` differ, a range that one of them lacks counting as
// different unless both lack it.
bool rangeDiffers(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                  std::size_t at, std::size_t count) {
    // A range counts as present only when all of it fits: a vector one byte short of at + count
    // lacks it.
    const bool inBefore = before.size() >= at + count;
    const bool inAfter = after.size() >= at + count;
    if (!inBefore || !inAfter) {
        // If exactly one side lacks the range, it differs. If both lack it, it counts as
        // unchanged, so two short buffers report nothing.
        return inBefore != inAfter;
    }
    // The offsets are cast to signed so they can be added to the iterators.
    const auto start = static_cast<std::ptrdiff_t>(at);
    const auto end = static_cast<std::ptrdiff_t>(at + count);
    return !std::equal(before.begin() + start, before.begin() + end, after.begin() + start);
}

}  // namespace

std::bitset<kPaletteCount> changedPalettes(const std::vector<std::uint8_t>& before,
                                           const std::vector<std::uint8_t>& after) {
    std::bitset<kPaletteCount> changed;
    for (int p = 0; p < kPaletteCount; ++p) {
        changed[static_cast<std::size_t>(p)] =
            rangeDiffers(before, after, paletteOffset(p), kPaletteBytes);
    }
    return changed;
}

std::bitset<kSheetHeight> changedRows(const std::vector<std::uint8_t>& before,
                                      const std::vector<std::uint8_t>& after) {
    std::bitset<kSheetHeight> changed;
    for (int row = 0; row < kSheetHeight; ++row) {
        changed[static_cast<std::size_t>(row)] =
            rangeDiffers(before, after, rowOffset(row), kRowBytes);
    }
    return changed;
}

}  // namespace sheet
