/*
 * Decodes a bare colour table through tableColours. When every byte of the table fits in 6 bits,
 * it rescales the kept colours to 8 bits.
 */
#include "sheet/palette_formats/raw_table.h"

#include <algorithm>

#include "sheet/palette_formats/colour_list.h"
#include "sheet/rgb.h"

namespace sheet::palette_formats {

namespace {

std::uint8_t scaledVga(std::uint8_t value) {
    // Adding half the divisor rounds to the nearest value: 32 gives (32 * 255 + 31) / 63 = 130,
    // and 63 gives 255.
    return static_cast<std::uint8_t>((value * kMaxComponent + kVgaMaxComponent / 2) /
                                     kVgaMaxComponent);
}

}  // namespace

// 256 bare triples; all of them 0-63 means 6-bit VGA values.
PaletteFileColours decodeRawTable(const std::uint8_t* bytes) {
    const bool vga = std::all_of(bytes, bytes + kRawTableBytes,
                                 [](std::uint8_t v) { return v <= kVgaMaxComponent; });
    PaletteFileColours colours = tableColours(bytes, kRawTableBytes / 3);
    if (vga) {
        // Unused entries are zero, and scaledVga(0) is 0, so they stay zero.
        for (Rgb& c : colours.colours) {
            c = Rgb{scaledVga(c.red), scaledVga(c.green), scaledVga(c.blue)};
        }
    }
    return colours;
}

}  // namespace sheet::palette_formats
