/*
 * Turns a table of RGB triples into PaletteFileColours, adding at most one palette's worth through
 * ColourList, while held records the table's whole count.
 */
#include "sheet/palette_formats/colour_list.h"

#include <algorithm>

#include "sheet/sheet_layout.h"

namespace sheet::palette_formats {

PaletteFileColours tableColours(const std::uint8_t* bytes, std::size_t count) {
    ColourList found;
    for (std::size_t i = 0; i < std::min(count, std::size_t{kColoursPerPalette}); ++i) {
        found.add(Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
    }
    PaletteFileColours colours = found.colours();
    colours.held = count;
    return colours;
}

}  // namespace sheet::palette_formats
