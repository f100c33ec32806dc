#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

// Adobe colour table (.act): 256 RGB triples, then a big-endian colour count and transparent
// index.
namespace sheet::palette_formats {

inline constexpr std::size_t kActColourCount = 256;
inline constexpr std::size_t kActTableBytes = 3 * kActColourCount;
inline constexpr std::size_t kActCountOffset = kActTableBytes;
inline constexpr std::size_t kActTransparentOffset = kActCountOffset + 2;
inline constexpr std::size_t kActFileBytes = kActTransparentOffset + 2;
inline constexpr std::uint16_t kActNoTransparent = 0xFFFF;
// A table whose trailer lost its last byte, as some tools write it: read as its 256 colours.
inline constexpr std::size_t kActCutShortBytes = kActFileBytes - 1;

PaletteFileColours decodeAct(const std::uint8_t* bytes, std::size_t size, const std::string& path);
std::vector<std::uint8_t> encodeAct(std::span<const Rgb> colours);

}  // namespace sheet::palette_formats
