#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sheet_fixture.h"

// Bitmaps in the layouts other programs write, built here from the layouts' documented fields
// and independently of the program's reader.
namespace bmp_fixture {

using fixture::Bytes;

inline constexpr int kWidth = 256;
inline constexpr int kHeight = 488;

// A 256 x 488 picture: a colour index for each pixel, rows from the top, and the colour table.
struct Picture {
    std::vector<std::uint8_t> indices;
    // Blue, green, red, reserved for each entry.
    std::vector<std::array<std::uint8_t, 4>> table;
    std::uint8_t at(int x, int y) const {
        return indices[static_cast<std::size_t>(y) * kWidth + x];
    }
};

// A picture of `colours` entries that uses every one of them, with runs of one index, single
// pixels and rows and stretches of index 0 for the RLE escapes to skip.
Picture makePicture(int colours);

// The layout fields a fixture is written with.
struct Layout {
    std::string name;
    std::uint32_t infoSize = 40;
    unsigned bits = 8;
    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields.
    std::uint32_t compression = 0;
    bool topDown = false;
    // biClrUsed as written; 0 writes a table of 2^bits entries.
    std::uint32_t coloursUsed = 0;
    // RLE only: stretches of index 0 skipped with delta escapes and row ends with end of line.
    bool deltas = false;
    // bfSize and biSizeImage written as 0 instead of their values.
    bool zeroSizes = false;
    // 32-bit bit fields: the red, green and blue masks.
    std::array<std::uint32_t, 3> masks{0x00FF0000, 0x0000FF00, 0x000000FF};
};

// The file `layout` makes of `picture` (truecolour layouts write each pixel's colour).
Bytes encode(const Picture& picture, const Layout& layout);

// The Sheet that keeps every pixel's index of `picture` and its table padded to 256 entries,
// under `header` (the first 54 bytes of a Sheet).
Bytes expectedSheet(const Picture& picture, const Bytes& header);

// Every layout a fixture is made in, indexed and truecolour, with the colour count its picture
// has.
struct LayoutCase {
    Layout layout;
    int colours;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.layout.name; }
};
std::vector<LayoutCase> everyLayout();

}  // namespace bmp_fixture
