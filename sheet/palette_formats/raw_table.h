#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/palette_formats/file_colours.h"

// A DOS or game .pal: 256 red, green, blue triples and nothing else. When every value is 0-63 it
// holds 6-bit VGA values, scaled to 8 bits as round(v * 255 / 63).
namespace sheet::palette_formats {

inline constexpr std::size_t kRawTableBytes = 3 * 256;
inline constexpr int kVgaMaxComponent = 63;

// The colours of the kRawTableBytes bytes at `bytes`.
PaletteFileColours decodeRawTable(const std::uint8_t* bytes);

}  // namespace sheet::palette_formats
