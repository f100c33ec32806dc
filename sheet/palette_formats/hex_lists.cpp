/*
 * Reads and writes palettes that list one hex colour per line. Both readers run decodeHexLines,
 * which walks the non-blank lines and asks a format's lambda for each line's colour part. It
 * parses that part with parseHexColour and refuses the first bad line. Paint.NET's lambda strips
 * ';' comments and allows an alpha; the hex list's lambda drops one leading '#'. The writers emit
 * capital AARRGGBB with CRLF after three comment lines, or small rrggbb with LF.
 */
#include "sheet/palette_formats/hex_lists.h"

#include <optional>

#include "sheet/palette_formats/colour_list.h"
#include "sheet/palette_formats/colour_text.h"
#include "sheet/palette_formats/palette_refusals.h"
#include "sheet/palette_formats/text_lines.h"
#include "sheet/palette_formats/text_output.h"

namespace sheet::palette_formats {

namespace {

constexpr char kPaintNetComment = ';';
constexpr char kHexMark = '#';

// The colours of a file of one hex colour a line. `colourText` gives the part of a line that is
// its colour, or nothing for a line that holds none; `notAColour` says what a colour looks like
// and `what` names the format, for the refusals.
template <typename ColourText>
PaletteFileColours decodeHexLines(std::string_view text, const std::string& path, bool withAlpha,
                                  ColourText colourText, const char* notAColour, const char* what) {
    TextLines lines(text);
    ColourList found;
    while (const std::optional<Line> line = lines.next()) {
        const std::optional<std::string_view> part = colourText(line->text);
        // A line that is only a comment gives nothing and is skipped; any other line must parse or
        // the file is refused.
        if (!part) {
            continue;
        }
        const auto colour = parseHexColour(*part, withAlpha);
        if (!colour) {
            refuseLine(path, *line, notAColour);
        }
        found.add(*colour);
    }
    // held counts every colour found, so a file of comments alone is refused here.
    if (found.held() == 0) {
        refuseNoColour(path, what);
    }
    return found.colours();
}

}  // namespace

PaletteFileColours decodePaintNet(std::string_view text, const std::string& path) {
    const auto colourText = [](std::string_view line) -> std::optional<std::string_view> {
        // find gives npos when there is no ';', and substr then keeps the whole line; "FF102030 ;
        // red" gives "FF102030", and "; note" gives nothing.
        const std::string_view colour = trim(line.substr(0, line.find(kPaintNetComment)));
        if (colour.empty()) {
            return std::nullopt;
        }
        return colour;
    };
    return decodeHexLines(text, path, true, colourText,
                          "is not a colour (eight hex digits AARRGGBB, or six RRGGBB) or a "
                          "comment after \";\"",
                          "a Paint.NET palette");
}

PaletteFileColours decodeHex(std::string_view text, const std::string& path) {
    const auto colourText = [](std::string_view line) -> std::optional<std::string_view> {
        // front() has a character because TextLines yields only non-blank lines. "#1a2b3c" becomes
        // "1a2b3c". A lone "#" leaves an empty part, which parseHexColour refuses. This lambda
        // never returns nothing, so every line must be a colour.
        if (line.front() == kHexMark) {
            line.remove_prefix(1);
        }
        return line;
    };
    return decodeHexLines(text, path, false, colourText, "is not a colour (six hex digits RRGGBB)",
                          "a hex list");
}

std::vector<std::uint8_t> encodePaintNet(std::span<const Rgb> colours, const std::string& name) {
    constexpr std::string_view kEnd = "\r\n";
    // Every colour is written fully opaque: red 255, green 0, blue 16 gives "FFFF0010".
    constexpr std::uint8_t kOpaque = 0xFF;
    std::vector<std::uint8_t> out;
    append(out, std::string(1, kPaintNetComment) + " paint.net Palette File" + std::string(kEnd));
    append(out, std::string(1, kPaintNetComment) + " " + oneLine(name) + std::string(kEnd));
    append(out, std::string(1, kPaintNetComment) + " Colours are AARRGGBB, one a line" +
                    std::string(kEnd));
    for (const Rgb& c : colours) {
        append(out, hexDigits(kOpaque, true) + hexDigits(c.red, true) + hexDigits(c.green, true) +
                        hexDigits(c.blue, true) + std::string(kEnd));
    }
    return out;
}

std::vector<std::uint8_t> encodeHex(std::span<const Rgb> colours) {
    std::vector<std::uint8_t> out;
    for (const Rgb& c : colours) {
        append(out, hexDigits(c.red, false) + hexDigits(c.green, false) + hexDigits(c.blue, false) +
                        "\n");
    }
    return out;
}

}  // namespace sheet::palette_formats
