#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/rgb.h"

// Colours and numbers as the text palette formats write them: decimal "R G B" and hex RRGGBB.
namespace sheet::palette_formats {

// A number of decimal digits only: no sign, no space.
std::optional<unsigned> parseNumber(std::string_view token);

// The next whitespace-separated token of `text`, removed from it.
std::string_view nextToken(std::string_view& text);

// "R G B" at the start of a line, or "R G B A" when `withAlpha`, each 0-255; the alpha is
// checked and dropped, and whatever follows (a name) is ignored.
std::optional<Rgb> parseColour(std::string_view text, bool withAlpha = false);

// RRGGBB, or AARRGGBB when `withAlpha` allows it, in hex digits of either case; the alpha is
// checked and dropped.
std::optional<Rgb> parseHexColour(std::string_view text, bool withAlpha);

// Two hex digits of `value`, capitals or small letters.
std::string hexDigits(std::uint8_t value, bool capitals);

}  // namespace sheet::palette_formats
