#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

// The palettes that are lists of hex colours, one a line: Paint.NET's and Lospec's.
namespace sheet::palette_formats {

// Paint.NET palette (.txt): a semicolon starts a comment to the end of its line; every other
// line that is not blank is a colour AARRGGBB (or RRGGBB), the alpha dropped.
PaletteFileColours decodePaintNet(std::string_view text, const std::string& path);
// As Paint.NET writes its palettes: comments first, `name` among them, then AARRGGBB in
// capitals, opaque, CRLF.
std::vector<std::uint8_t> encodePaintNet(std::span<const Rgb> colours, const std::string& name);

// A Lospec hex list (.hex): one colour RRGGBB a line, "#" before it allowed.
PaletteFileColours decodeHex(std::string_view text, const std::string& path);
// As Lospec serves its hex lists: rrggbb in small letters, one a line.
std::vector<std::uint8_t> encodeHex(std::span<const Rgb> colours);

}  // namespace sheet::palette_formats
