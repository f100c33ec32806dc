/*
 * Builds the messages for palette files that fail to parse. Every helper here ends in refuse,
 * which throws SheetError. quoted makes file text fit to show, and refuseLine adds a line's number
 * and its text. requireSignature reads the first line from a TextLines, so it must run before any
 * other read of that reader.
 */
#include "sheet/palette_formats/palette_refusals.h"

#include <cctype>
#include <optional>

#include "sheet/sheet_error.h"

namespace sheet::palette_formats {

namespace {

constexpr std::size_t kQuotedLength = 24;

}  // namespace

std::string quoted(std::string_view text) {
    std::string out;
    // Non-printing bytes become '?', and only 24 characters are kept; a 30-character line shows
    // its first 24 followed by "...".
    for (const char c : text.substr(0, kQuotedLength)) {
        out += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : '?';
    }
    if (text.size() > kQuotedLength) {
        out += "...";
    }
    return "\"" + out + "\"";
}

std::string colourCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

void refuse(const std::string& path, const std::string& why) {
    throw SheetError(path + ": " + why);
}

void refuseNoColour(const std::string& path, const char* what) {
    refuse(path, std::string("holds no colours: ") + what +
                     " with at least one colour is needed; export the palette again");
}

void refuseLine(const std::string& path, const Line& line, const std::string& why) {
    refuse(path, "line " + std::to_string(line.number) + ": " + quoted(line.text) + " " + why +
                     "; " + std::string(kRemake));
}

void requireSignature(const std::string& path, TextLines& lines, std::string_view signature,
                      const char* what) {
    const std::optional<Line> first = lines.next();
    if (!first) {
        refuse(path,
               std::string("not ") + what + ": the file is empty; choose the palette file itself");
    }
    // An exact match after TextLines has trimmed the line and dropped any UTF-8 mark, so case and
    // inner spacing must agree.
    if (first->text != signature) {
        refuse(path,
               std::string("not ") + what + ": it starts with " + quoted(first->text) + ", not \"" +
                   std::string(signature) +
                   "\"; choose a palette file of that kind, or name the file for its own kind");
    }
}

}  // namespace sheet::palette_formats
