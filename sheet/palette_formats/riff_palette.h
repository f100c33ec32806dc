#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

// Microsoft RIFF palette (.riff.pal, or a .pal that starts with "RIFF").
namespace sheet::palette_formats {

// "RIFF", the little-endian length of the rest of the file, form "PAL ", then chunks of a
// four-letter id and a little-endian size, each body padded to an even length; the "data" chunk
// holds a version, a colour count and four bytes per colour (red, green, blue, flags).
inline constexpr std::string_view kRiffSignature = "RIFF";
inline constexpr std::size_t kRiffSizeOffset = 4;
inline constexpr std::size_t kRiffFormOffset = 8;
inline constexpr std::size_t kRiffChunksOffset = 12;
inline constexpr std::size_t kRiffChunkHeaderBytes = 8;
inline constexpr std::size_t kRiffPaletteHeaderBytes = 4;
inline constexpr std::size_t kRiffCountOffset = 2;
inline constexpr std::size_t kRiffEntryBytes = 4;
inline constexpr std::uint16_t kRiffPaletteVersion = 0x0300;

PaletteFileColours decodeRiff(const std::uint8_t* bytes, std::size_t size, const std::string& path);
std::vector<std::uint8_t> encodeRiff(std::span<const Rgb> colours);

}  // namespace sheet::palette_formats
