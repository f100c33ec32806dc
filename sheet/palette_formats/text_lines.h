#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The lines of a text palette file, read one at a time.
namespace sheet::palette_formats {

// One line of a text palette file, trimmed, with its 1-based number for messages.
struct Line {
    int number = 0;
    std::string_view text;
};

bool isSpace(char c);
// `text` without the white space at either end.
std::string_view trim(std::string_view text);
// A file's bytes seen as text.
std::string_view textOf(const std::uint8_t* bytes, std::size_t size);
bool startsWith(std::string_view text, std::string_view prefix);

// The lines of a text file one at a time, so that a file is never split into a list: CR, LF and
// CRLF all end a line, and a UTF-8 mark at the start is dropped.
class TextLines {
public:
    explicit TextLines(std::string_view text);

    // The next line that is not blank, trimmed, or nothing at the end of the file.
    std::optional<Line> next();

private:
    std::string_view m_rest;
    int m_number = 0;
};

// Whether the first line of `text` that is not blank is exactly `signature`.
bool firstLineIs(std::string_view text, std::string_view signature);

}  // namespace sheet::palette_formats
