#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pieces the text palette formats are written with.
namespace sheet::palette_formats {

// Adds the characters of `text` to the end of `out`.
void append(std::vector<std::uint8_t>& out, std::string_view text);

// `value` in decimal, spaces before it to fill `width` characters.
std::string padded(int value, std::size_t width);

// A name fit for one line: line breaks and other control characters become spaces.
std::string oneLine(const std::string& name);

}  // namespace sheet::palette_formats
