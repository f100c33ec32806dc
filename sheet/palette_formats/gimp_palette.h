#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

// GIMP palette (.gpl): "GIMP Palette", "Name:" and "Columns:" lines, comments after "#", then
// one "R G B name" line per colour, or "R G B A name" after "Channels: RGBA".
namespace sheet::palette_formats {

PaletteFileColours decodeGimp(std::string_view text, const std::string& path);
// `name` goes into the "Name:" line; the colours are named "Colour 0" to "Colour 15".
std::vector<std::uint8_t> encodeGimp(std::span<const Rgb> colours, const std::string& name);

}  // namespace sheet::palette_formats
