/*
 * Reads and writes Microsoft RIFF palettes. decodeRiff checks the 12-byte header and its declared
 * length against the file size. It then walks the chunks, bounds-checking each one, and hands the
 * first "data" chunk to decodeRiffData. That function checks the version, the count and the exact
 * length before taking the colours. encodeRiff writes a file with a single "data" chunk, deriving
 * every length from the colour count. Each failure ends in a refusal that states the byte counts
 * it found.
 */
#include "sheet/palette_formats/riff_palette.h"

#include <algorithm>
#include <optional>

#include "sheet/palette_formats/colour_list.h"
#include "sheet/palette_formats/colour_text.h"
#include "sheet/palette_formats/palette_refusals.h"
#include "sheet/palette_formats/text_lines.h"
#include "sheet/sheet_layout.h"

namespace sheet::palette_formats {

namespace {

constexpr std::string_view kRiffPaletteForm = "PAL ";
constexpr std::string_view kRiffDataChunk = "data";
constexpr std::size_t kRiffIdBytes = 4;

// "0x0300" for a 16-bit field.
std::string hexNumber(std::uint16_t value) {
    constexpr int kByteBits = 8;
    constexpr std::uint16_t kByteMask = 0xFF;
    return "0x" + hexDigits(static_cast<std::uint8_t>(value >> kByteBits), true) +
           hexDigits(static_cast<std::uint8_t>(value & kByteMask), true);
}

// The colours of a RIFF palette's "data" chunk, whose body of `length` bytes is in the file.
PaletteFileColours decodeRiffData(const std::uint8_t* data, std::size_t length,
                                  const std::string& path) {
    // Four bytes are needed: a 16-bit version and then a 16-bit count, both little-endian.
    if (length < kRiffPaletteHeaderBytes) {
        refuse(path, "the RIFF palette's data chunk is " + std::to_string(length) +
                         " bytes long and ends before its colour count; export the palette again");
    }
    if (const std::uint16_t version = readLe16(data); version != kRiffPaletteVersion) {
        refuse(path, "the RIFF palette's version is " + hexNumber(version) + ", not " +
                         hexNumber(kRiffPaletteVersion) +
                         ", the only one; export the palette again");
    }
    // Read little-endian, so the bytes 10 00 give a count of 16.
    const std::size_t count = readLe16(data + kRiffCountOffset);
    if (count == 0) {
        refuseNoColour(path, "a RIFF palette");
    }
    // The chunk must hold exactly the header plus four bytes per colour: 16 colours need 4 + 4 *
    // 16 = 68 bytes, and 67 or 69 is refused.
    if (const std::size_t needed = kRiffPaletteHeaderBytes + kRiffEntryBytes * count;
        length != needed) {
        refuse(path, "the RIFF palette says it holds " + colourCount(count) + ", which take " +
                         std::to_string(needed) + " bytes, but its data chunk is " +
                         std::to_string(length) + " bytes long; export the palette again");
    }
    ColourList found;
    // Reads at most kColoursPerPalette entries; the fourth byte of each entry, the flags, is never
    // read.
    for (std::size_t i = 0; i < std::min(count, std::size_t{kColoursPerPalette}); ++i) {
        const std::uint8_t* entry = data + kRiffPaletteHeaderBytes + kRiffEntryBytes * i;
        found.add(Rgb{entry[0], entry[1], entry[2]});
    }
    PaletteFileColours colours = found.colours();
    // The loop adds at most kColoursPerPalette colours, so held is set from the file's own count
    // instead.
    colours.held = count;
    return colours;
}

}  // namespace

PaletteFileColours decodeRiff(const std::uint8_t* bytes, std::size_t size,
                              const std::string& path) {
    const std::string_view text = textOf(bytes, size);
    // A file shorter than kRiffChunksOffset, 12 bytes, has no complete form field at bytes 8 to
    // 11.
    if (size < kRiffChunksOffset) {
        refuse(path, "the RIFF file ends after " + std::to_string(size) +
                         " bytes, inside its header; export the palette again");
    }
    // The form must be "PAL " including its trailing space.
    if (const auto form = text.substr(kRiffFormOffset, kRiffIdBytes); form != kRiffPaletteForm) {
        refuse(path, "a RIFF file of form " + quoted(form) +
                         ", not a RIFF palette (\"PAL \"); choose a palette file");
    }
    // The header's length is that of everything after it, and the chunks fill it exactly.
    if (const std::uint64_t declared = readLe32(bytes + kRiffSizeOffset);
        declared != size - kRiffFormOffset) {
        refuse(path, "the RIFF header says " + std::to_string(declared) + " bytes follow it, but " +
                         std::to_string(size - kRiffFormOffset) +
                         " do: the file is cut short or damaged; export the palette again");
    }
    std::optional<PaletteFileColours> colours;
    std::size_t at = kRiffChunksOffset;
    // Each pass reads one chunk header and moves `at` past the chunk's body. Chunks other than the
    // first "data" chunk are bounds-checked and then skipped.
    while (at < size) {
        if (size - at < kRiffChunkHeaderBytes) {
            refuse(path, "the RIFF palette ends inside the header of a chunk at byte " +
                             std::to_string(at) + "; export the palette again");
        }
        const std::size_t length = readLe32(bytes + at + kRiffIdBytes);
        const std::size_t body = at + kRiffChunkHeaderBytes;
        // Compared against size - body so that a huge length cannot overflow a sum; body is within
        // size because the header check above passed.
        if (length > size - body) {
            refuse(path, "the RIFF chunk " + quoted(text.substr(at, kRiffIdBytes)) + " at byte " +
                             std::to_string(at) + " says it is " + std::to_string(length) +
                             " bytes long, but " + std::to_string(size - body) +
                             " are left in the file; export the palette again");
        }
        // Once colours holds a value, any later "data" chunk is skipped.
        if (!colours && text.substr(at, kRiffIdBytes) == kRiffDataChunk) {
            colours = decodeRiffData(bytes + body, length, path);
        }
        // The pad byte after an odd last chunk is often left out, and the header's length
        // then leaves it out too.
        at = std::min(body + length + (length & 1), size);
    }
    if (!colours) {
        refuse(path,
               "the RIFF palette has no \"data\" chunk, which holds the colours; export "
               "the palette again");
    }
    return *colours;
}

std::vector<std::uint8_t> encodeRiff(std::span<const Rgb> colours) {
    const std::size_t dataBytes = kRiffPaletteHeaderBytes + kRiffEntryBytes * colours.size();
    // For 16 colours the file is 12 + 8 + 68 = 88 bytes, zero-filled so that each entry's flags
    // byte stays 0.
    std::vector<std::uint8_t> out(kRiffChunksOffset + kRiffChunkHeaderBytes + dataBytes, 0);
    const auto put = [&out](std::size_t at, std::string_view id) {
        std::copy(id.begin(), id.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, kRiffSignature);
    // The RIFF length excludes the signature and the length field itself: 88 - 8 = 80.
    writeLe32(out.data() + kRiffSizeOffset,
              static_cast<std::uint32_t>(out.size() - kRiffFormOffset));
    put(kRiffFormOffset, kRiffPaletteForm);
    put(kRiffChunksOffset, kRiffDataChunk);
    writeLe32(out.data() + kRiffChunksOffset + kRiffIdBytes, static_cast<std::uint32_t>(dataBytes));
    std::uint8_t* data = out.data() + kRiffChunksOffset + kRiffChunkHeaderBytes;
    writeLe16(data, kRiffPaletteVersion);
    writeLe16(data + kRiffCountOffset, static_cast<std::uint16_t>(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        std::uint8_t* entry = data + kRiffPaletteHeaderBytes + kRiffEntryBytes * i;
        entry[0] = colours[i].red;
        entry[1] = colours[i].green;
        entry[2] = colours[i].blue;
    }
    return out;
}

}  // namespace sheet::palette_formats
