/*
 * Reads and writes JASC-PAL palettes. decodeJasc reads the non-blank lines in a fixed order:
 * signature, version and colour count. It then reads every remaining line as a colour and refuses
 * at the first line that does not fit. encodeJasc writes the same order with CRLF endings and
 * takes the count from the span.
 */
#include "sheet/palette_formats/jasc_palette.h"

#include <cstddef>
#include <optional>

#include "sheet/palette_formats/colour_list.h"
#include "sheet/palette_formats/colour_text.h"
#include "sheet/palette_formats/palette_refusals.h"
#include "sheet/palette_formats/text_lines.h"
#include "sheet/palette_formats/text_output.h"

namespace sheet::palette_formats {

namespace {

constexpr std::string_view kJascVersion = "0100";

}  // namespace

PaletteFileColours decodeJasc(std::string_view text, const std::string& path) {
    TextLines lines(text);
    // The message names three kinds because a .pal file may be any of them.
    requireSignature(path, lines, kJascSignature,
                     "a JASC-PAL file, a RIFF palette or a 768-byte colour table");
    const std::optional<Line> version = lines.next();
    if (!version) {
        refuse(path, "the JASC-PAL file ends before its version line; " + std::string(kRemake));
    }
    // Compared after trimming, so " 0100 " passes but "100" does not.
    if (version->text != kJascVersion) {
        refuseLine(path, *version,
                   "is not a JASC-PAL version: the only one is \"" + std::string(kJascVersion) +
                       "\", on the line after \"JASC-PAL\"");
    }
    const std::optional<Line> countLine = lines.next();
    if (!countLine) {
        refuse(path, "the JASC-PAL file ends before its colour count; " + std::string(kRemake));
    }
    const auto count = parseNumber(countLine->text);
    if (!count) {
        refuseLine(path, *countLine, "is not a colour count");
    }
    ColourList found;
    // Every line after the count must be a colour; this format has no comment syntax here, and
    // only blank lines are skipped.
    while (const std::optional<Line> line = lines.next()) {
        const auto colour = parseColour(line->text);
        if (!colour) {
            refuseLine(path, *line, "is not a colour (red, green and blue, each 0-255)");
        }
        found.add(*colour);
    }
    // Checked before the zero case, so a count of 16 followed by 15 colour lines is refused as
    // "holds 16 colours but 15 follow".
    if (found.held() != static_cast<std::size_t>(*count)) {
        refuse(path, "line " + std::to_string(countLine->number) + " says it holds " +
                         colourCount(static_cast<std::size_t>(*count)) + " but " +
                         std::to_string(found.held()) +
                         (found.held() == 1 ? " follows" : " follow") + "; make the count " +
                         std::to_string(found.held()) + ", or export the palette again");
    }
    // Reached only when the count line says 0 and no colour line follows.
    if (found.held() == 0) {
        refuseNoColour(path, "a JASC-PAL file");
    }
    return found.colours();
}

std::vector<std::uint8_t> encodeJasc(std::span<const Rgb> colours) {
    constexpr std::string_view kEnd = "\r\n";
    std::vector<std::uint8_t> out;
    append(out, std::string(kJascSignature) + std::string(kEnd));
    append(out, std::string(kJascVersion) + std::string(kEnd));
    append(out, std::to_string(colours.size()) + std::string(kEnd));
    for (const Rgb& c : colours) {
        append(out, std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                        std::to_string(c.blue) + std::string(kEnd));
    }
    return out;
}

}  // namespace sheet::palette_formats
