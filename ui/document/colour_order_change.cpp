#include "ui/document/colour_order_change.h"

#include <algorithm>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace ui {

std::optional<std::vector<std::uint8_t>> backInSheetOrder(const std::string& path,
                                                          const std::vector<std::uint8_t>& before,
                                                          const std::vector<std::uint8_t>& now) {
    if (sheet::sheetProblem(before.data(), before.size()) ||
        sheet::sheetProblem(now.data(), now.size())) {
        return std::nullopt;
    }
    const auto tableBegin = static_cast<std::ptrdiff_t>(sheet::kColourTableOffset);
    const auto tableEnd = static_cast<std::ptrdiff_t>(sheet::kPixelDataOffset);
    if (std::equal(before.begin() + tableBegin, before.begin() + tableEnd,
                   now.begin() + tableBegin)) {
        // The same table: whatever changed, the palettes still mean what they meant.
        return std::nullopt;
    }
    std::vector<std::uint8_t> ordered(sheet::kSheetFileSize);
    try {
        const sheet::BmpPicture picture = sheet::readBmp(path, now.data(), now.size());
        const sheet::LikeSheet like{path, before};
        sheet::buildSheet(path, picture, &like, ordered.data());
    } catch (const sheet::SheetError&) {
        // A pixel whose colour no entry held: the other program changed colours, not their order.
        return std::nullopt;
    }
    if (ordered == now) {
        return std::nullopt;
    }
    return ordered;
}

}  // namespace ui
