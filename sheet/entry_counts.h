#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sheet/sheet_layout.h"

namespace sheet {

// How many pixels of a Sheet name each colour-table entry: over the whole picture, and within
// the portrait block of either layout.
struct EntryCounts {
    using Counts = std::array<std::uint32_t, kEntryCount>;

    // All 124928 pixels, both portrait blocks included.
    Counts sheet{};
    // The 1536 pixels of the old-layout block (stored rows 200-231) and of the new-layout block
    // (stored rows 0-31).
    Counts oldBlock{};
    Counts newBlock{};

    // The block that the old-portrait setting selects.
    const Counts& block(bool oldLayout) const { return oldLayout ? oldBlock : newBlock; }
    // The pixels outside both portrait blocks: the sprite area.
    std::uint32_t spriteArea(int entry) const {
        const auto e = static_cast<std::size_t>(entry);
        return sheet[e] - oldBlock[e] - newBlock[e];
    }
};

// Counts the pixels of the Sheet image `bytes` (the whole 126006 bytes) in one pass.
EntryCounts CountEntries(const std::uint8_t* bytes);
// The same for 256 x 488 colour indices in the order a Sheet stores its pixels (stored row 0
// first), as the bitmap reader decodes another program's layout.
EntryCounts CountPixelEntries(const std::uint8_t* pixels);

}  // namespace sheet
