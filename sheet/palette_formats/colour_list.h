#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

namespace sheet::palette_formats {

// Gathers the colours of a file as they are found: the first sixteen are kept, all are counted.
class ColourList {
public:
    void add(Rgb colour) {
        if (m_found.count < m_found.colours.size()) {
            m_found.colours[m_found.count++] = colour;
        }
        ++m_found.held;
    }
    std::size_t held() const { return m_found.held; }
    const PaletteFileColours& colours() const { return m_found; }

private:
    PaletteFileColours m_found;
};

// The first `count` triples of a table of red, green and blue.
PaletteFileColours tableColours(const std::uint8_t* bytes, std::size_t count);

}  // namespace sheet::palette_formats
