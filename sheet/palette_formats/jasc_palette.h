#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

// JASC-PAL (.pal), as Paint Shop Pro and most sprite editors write it: "JASC-PAL", the version
// "0100", the number of colours, then one "R G B" line per colour, lines ended by CRLF.
namespace sheet::palette_formats {

inline constexpr std::string_view kJascSignature = "JASC-PAL";

PaletteFileColours decodeJasc(std::string_view text, const std::string& path);
std::vector<std::uint8_t> encodeJasc(std::span<const Rgb> colours);

}  // namespace sheet::palette_formats
