#include "palette_use.h"

#include "sheet_layout.h"

namespace sheet {

bool PaletteInUse(const std::uint8_t* bytes, int p) {
    const std::uint8_t* palette = bytes + paletteOffset(p);
    for (std::size_t b = 0; b < kPaletteBytes; ++b) {
        if (palette[b] != 0 && palette[b] != 255) {
            return true;
        }
    }
    return false;
}

}  // namespace sheet
