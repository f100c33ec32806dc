#pragma once

#include <cstddef>
#include <span>

#include "sheet/rgb.h"

namespace sheet {

// The colours a palette file gave: the first `count` (1-16) of `colours`, the others zero, and
// the number of colours the file holds (`held`, at least `count`; only the first 16 are taken).
struct PaletteFileColours {
    PaletteColours colours{};
    std::size_t count = 0;
    std::size_t held = 0;
    std::span<const Rgb> taken() const { return {colours.data(), count}; }
};

}  // namespace sheet
