/*
 * Reads and writes GIMP palettes. decodeGimp checks the signature line and then takes the
 * remaining non-blank lines in order. It skips comments, "Name:" and "Columns:" lines. A
 * "Channels:" line sets whether later colour lines carry an alpha, and every other line must be a
 * colour, which goes to ColourList. encodeGimp writes the header lines, an empty comment and one
 * numbered line per colour, always without alpha.
 */
#include "sheet/palette_formats/gimp_palette.h"

#include <cstddef>
#include <optional>

#include "sheet/palette_formats/colour_list.h"
#include "sheet/palette_formats/colour_text.h"
#include "sheet/palette_formats/palette_refusals.h"
#include "sheet/palette_formats/text_lines.h"
#include "sheet/palette_formats/text_output.h"

namespace sheet::palette_formats {

namespace {

constexpr std::string_view kGimpSignature = "GIMP Palette";
constexpr std::string_view kGimpNameKey = "Name:";
constexpr std::string_view kGimpColumnsKey = "Columns:";
constexpr std::string_view kGimpChannelsKey = "Channels:";
constexpr std::string_view kGimpRgb = "RGB";
constexpr std::string_view kGimpRgba = "RGBA";
constexpr char kGimpComment = '#';

}  // namespace

PaletteFileColours decodeGimp(std::string_view text, const std::string& path) {
    TextLines lines(text);
    requireSignature(path, lines, kGimpSignature, "a GIMP palette");
    ColourList found;
    // "Channels: RGBA", as newer editors write it, puts an alpha after each colour.
    bool withAlpha = false;
    while (const std::optional<Line> line = lines.next()) {
        // TextLines yields only non-blank lines, so front() always has a character to read.
        if (line->text.front() == kGimpComment || startsWith(line->text, kGimpNameKey) ||
            startsWith(line->text, kGimpColumnsKey)) {
            continue;
        }
        if (startsWith(line->text, kGimpChannelsKey)) {
            const std::string_view channels = trim(line->text.substr(kGimpChannelsKey.size()));
            if (channels != kGimpRgb && channels != kGimpRgba) {
                refuse(path, "line " + std::to_string(line->number) + ": the channels " +
                                 quoted(channels) + " are neither RGB nor RGBA; " +
                                 std::string(kRemake));
            }
            // Affects only the lines after it, so colour lines before a "Channels: RGBA" line are
            // still read as three numbers.
            withAlpha = channels == kGimpRgba;
            continue;
        }
        const auto colour = parseColour(line->text, withAlpha);
        if (!colour) {
            refuseLine(path, *line,
                       withAlpha ? "is not a colour (red, green, blue and alpha, each 0-255)"
                                 : "is not a colour (red, green and blue, each 0-255)");
        }
        found.add(*colour);
    }
    // held counts every colour, not just the sixteen kept, so this refuses only a file with no
    // colour line at all.
    if (found.held() == 0) {
        refuseNoColour(path, "a GIMP palette");
    }
    return found.colours();
}

std::vector<std::uint8_t> encodeGimp(std::span<const Rgb> colours, const std::string& name) {
    // Each component is padded to three characters, the width of 255.
    constexpr std::size_t kWidth = 3;
    std::vector<std::uint8_t> out;
    append(out, std::string(kGimpSignature) + "\n");
    append(out, std::string(kGimpNameKey) + " " + oneLine(name) + "\n");
    append(out, std::string(kGimpColumnsKey) + " " + std::to_string(colours.size()) + "\n");
    append(out, "#\n");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = colours[i];
        append(out, padded(c.red, kWidth) + " " + padded(c.green, kWidth) + " " +
                        padded(c.blue, kWidth) + "\tColour " + std::to_string(i) + "\n");
    }
    return out;
}

}  // namespace sheet::palette_formats
