#include "sheet/colour_order.h"

#include <algorithm>
#include <cstddef>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// Whether pixel byte `at` shows the same colour in both Sheets: the blue, green and red of the
// entry each names (the reserved byte is no part of what is shown).
bool sameColourShown(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now,
                     std::size_t at) {
    const std::size_t was = entryOffset(before[at]);
    const std::size_t is = entryOffset(now[at]);
    return before[was + kBlueByte] == now[is + kBlueByte] &&
           before[was + kGreenByte] == now[is + kGreenByte] &&
           before[was + kRedByte] == now[is + kRedByte];
}

}  // namespace

bool isColourReorder(const std::vector<std::uint8_t>& before,
                     const std::vector<std::uint8_t>& now) {
    if (sheetProblem(before.data(), before.size()) || sheetProblem(now.data(), now.size())) {
        return false;
    }
    const auto tableBegin = static_cast<std::ptrdiff_t>(kColourTableOffset);
    const auto pixelsBegin = static_cast<std::ptrdiff_t>(kPixelDataOffset);
    // The same table: whatever changed, the palettes still mean what they meant.
    if (std::equal(before.begin() + tableBegin, before.begin() + pixelsBegin,
                   now.begin() + tableBegin)) {
        return false;
    }
    // The same pixel bytes under another table: colours were edited, not moved.
    if (std::equal(before.begin() + pixelsBegin, before.end(), now.begin() + pixelsBegin)) {
        return false;
    }
    for (std::size_t at = kPixelDataOffset; at < kSheetFileSize; ++at) {
        if (!sameColourShown(before, now, at)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> backInSheetOrder(const std::string& path,
                                                          const std::vector<std::uint8_t>& before,
                                                          const std::vector<std::uint8_t>& now) {
    if (!isColourReorder(before, now)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> ordered(kSheetFileSize);
    try {
        const BmpPicture picture = readBmp(path, now.data(), now.size());
        const LikeSheet like{path, before};
        buildSheet(path, picture, &like, ordered.data());
    } catch (const SheetError&) {
        // A pixel whose colour no entry of before's table holds; a reordering has none.
        return std::nullopt;
    }
    if (ordered == now) {
        return std::nullopt;
    }
    return ordered;
}

}  // namespace sheet
