#include "sheet/sheet_edit.h"

#include <array>

#include "sheet/argument_checks.h"

namespace sheet {

void SheetEdit::apply(std::span<std::uint8_t> sheet, Scratch scratch) const {
    requireWholeSheet(sheet.size());
    m_pass(sheet, scratch);
}

void SheetEdit::apply(std::span<std::uint8_t> sheet) const {
    std::array<std::uint8_t, kBandBytes> scratch;
    apply(sheet, scratch);
}

}  // namespace sheet
