#pragma once

#include <array>
#include <cstdint>

#include "sheet/sheet_layout.h"

// A colour as 8-bit sRGB red, green and blue: what a colour-table entry, a palette file and the
// colour spaces of the variants all hand each other.
namespace sheet {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The largest value of a channel.
inline constexpr unsigned kMaxComponent = 255;

// The sixteen colours of one palette, colour 0 first.
using PaletteColours = std::array<Rgb, kColoursPerPalette>;

}  // namespace sheet
