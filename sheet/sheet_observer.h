#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/sheet_layout.h"

namespace sheet {

// Why the loaded sheet's bytes changed.
enum class ChangeCause { Load, Edit, Undo, Redo, Rewrite, OutsideChange };

// What one change of the loaded sheet did: its cause, the file's bytes before and after, the
// label of its step (empty when none names it), and which palettes and which stored pixel rows
// differ between the two. Bytes that are not both Sheets of the same length count as all
// palettes and all rows changed wherever they differ or one lacks them.
struct SheetChange {
    ChangeCause cause;
    const std::vector<std::uint8_t>& before;
    const std::vector<std::uint8_t>& after;
    const std::string& label;
    std::bitset<kPaletteCount> palettes;
    std::bitset<kSheetHeight> rows;
};

// Which palettes and rows differ between `before` and `after`, as SheetChange gives them.
std::bitset<kPaletteCount> changedPalettes(const std::vector<std::uint8_t>& before,
                                           const std::vector<std::uint8_t>& after);
std::bitset<kSheetHeight> changedRows(const std::vector<std::uint8_t>& before,
                                      const std::vector<std::uint8_t>& after);

// What a view of the loaded sheet implements to follow it: the document tells each of its
// observers of every change once, after the file holds the new bytes.
class SheetObserver {
public:
    virtual ~SheetObserver() = default;
    virtual void sheetChanged(const SheetChange& change) = 0;

protected:
    SheetObserver() = default;
    SheetObserver(const SheetObserver&) = default;
    SheetObserver& operator=(const SheetObserver&) = default;
};

}  // namespace sheet
