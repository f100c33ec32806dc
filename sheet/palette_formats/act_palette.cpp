/*
 * Reads and writes Adobe colour tables. decodeAct accepts just three sizes: the bare table, read
 * as all 256 colours; the full file, whose big-endian count says how many are real; and a file one
 * byte short, also read as 256. tableColours then keeps at most one palette's worth. encodeAct
 * always writes the full form.
 */
#include "sheet/palette_formats/act_palette.h"

#include "sheet/palette_formats/colour_list.h"
#include "sheet/palette_formats/palette_refusals.h"

namespace sheet::palette_formats {

namespace {

std::uint16_t readBe16(const std::uint8_t* p) {
    // High byte first: bytes 0x01 0x00 give 256.
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

}  // namespace

PaletteFileColours decodeAct(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    if (size != kActTableBytes && size != kActCutShortBytes && size != kActFileBytes) {
        refuse(path, std::to_string(size) + " bytes long; an Adobe colour table is " +
                         std::to_string(kActTableBytes) + " or " + std::to_string(kActFileBytes) +
                         " bytes (or " + std::to_string(kActCutShortBytes) +
                         " with its trailer cut short); export the palette again");
    }
    std::size_t count = kActColourCount;
    // Only the full-length file is read for a count; a count of 0 or above 256 is refused.
    if (size == kActFileBytes) {
        count = readBe16(bytes + kActCountOffset);
        if (count > kActColourCount) {
            refuse(path, "the colour count " + std::to_string(count) + " is more than " +
                             std::to_string(kActColourCount) + "; export the palette again");
        }
        if (count == 0) {
            refuseNoColour(path, "an Adobe colour table");
        }
    }
    return tableColours(bytes, count);
}

std::vector<std::uint8_t> encodeAct(std::span<const Rgb> colours) {
    // Zero-filled to the full length, so triples past the given colours are black.
    std::vector<std::uint8_t> out(kActFileBytes, 0);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        out[3 * i] = colours[i].red;
        out[3 * i + 1] = colours[i].green;
        out[3 * i + 2] = colours[i].blue;
    }
    // The count goes high byte first: 16 colours give 0x00 0x10.
    out[kActCountOffset] = static_cast<std::uint8_t>(colours.size() >> 8);
    out[kActCountOffset + 1] = static_cast<std::uint8_t>(colours.size());
    // 0xFFFF as the transparent index marks no transparent colour.
    out[kActTransparentOffset] = static_cast<std::uint8_t>(kActNoTransparent >> 8);
    out[kActTransparentOffset + 1] = static_cast<std::uint8_t>(kActNoTransparent);
    return out;
}

}  // namespace sheet::palette_formats
