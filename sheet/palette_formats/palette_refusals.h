#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/palette_formats/text_lines.h"

// The refusals of a palette file that does not parse: each throws SheetError "<path>: <why>",
// saying what was found and what to do.
namespace sheet::palette_formats {

// The way out of a file whose text or bytes do not parse.
inline constexpr std::string_view kRemake =
    "correct it, or export the palette again from the program that made it";

// A piece of a line fit to quote in a message: printable characters only, cut short.
std::string quoted(std::string_view text);

// "1 colour", "16 colours".
std::string colourCount(std::size_t count);

[[noreturn]] void refuse(const std::string& path, const std::string& why);
// A file of the kind `what` names ("a GIMP palette") that holds no colour.
[[noreturn]] void refuseNoColour(const std::string& path, const char* what);
// A line of a text file that is not what it should be, quoted with its number.
[[noreturn]] void refuseLine(const std::string& path, const Line& line, const std::string& why);

// The first line that is not blank, checked against the format's first line.
void requireSignature(const std::string& path, TextLines& lines, std::string_view signature,
                      const char* what);

}  // namespace sheet::palette_formats
