#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/rgb.h"
#include "sheet/sheet_layout.h"

// One palette of up to sixteen colours as a file that other palette and sprite editors read and
// write: JASC-PAL (.pal), Microsoft RIFF (.riff.pal), GIMP (.gpl), an Adobe colour table (.act),
// Paint.NET (.txt) or a Lospec hex list (.hex), chosen by the file's extension. A .pal is read by
// its content: JASC-PAL, a RIFF palette or a plain 768-byte table of red, green and blue.
namespace sheet {

enum class PaletteFormat { Jasc, Riff, Gimp, Act, PaintNet, Hex };

// A format as messages and file dialogs name it, and the extension that picks it.
struct PaletteFileKind {
    PaletteFormat format;
    // "JASC-PAL", "Microsoft RIFF palette", ...
    const char* name;
    // ".pal", ".riff.pal", ...: compared with the end of a file's name without regard to case.
    const char* extension;
};

// Every palette format, each once, in the order the export offers them. Each is both read and
// written; this list is the one place that names them.
std::span<const PaletteFileKind> paletteFileKinds();

// The colours a palette file gave: the first `count` (1-16) of `colours`, the others zero, and
// the number of colours the file holds (`held`, at least `count`; only the first 16 are taken).
struct PaletteFileColours {
    PaletteColours colours{};
    std::size_t count = 0;
    std::size_t held = 0;
    std::span<const Rgb> taken() const { return {colours.data(), count}; }
};

// The largest palette file that is read; real ones are a few kilobytes at most.
inline constexpr std::size_t kPaletteFileLimit = 1 << 20;

// Adobe colour table: 256 RGB triples, then a big-endian colour count and transparent index.
inline constexpr std::size_t kActColourCount = 256;
inline constexpr std::size_t kActTableBytes = 3 * kActColourCount;
inline constexpr std::size_t kActCountOffset = kActTableBytes;
inline constexpr std::size_t kActTransparentOffset = kActCountOffset + 2;
inline constexpr std::size_t kActFileBytes = kActTransparentOffset + 2;
inline constexpr std::uint16_t kActNoTransparent = 0xFFFF;
// A table whose trailer lost its last byte, as some tools write it: read as its 256 colours.
inline constexpr std::size_t kActCutShortBytes = kActFileBytes - 1;

// Microsoft RIFF palette: "RIFF", the little-endian length of the rest of the file, form
// "PAL ", then chunks of a four-letter id and a little-endian size, each body padded to an even
// length; the "data" chunk holds a version, a colour count and four bytes per colour (red,
// green, blue, flags).
inline constexpr std::size_t kRiffSizeOffset = 4;
inline constexpr std::size_t kRiffFormOffset = 8;
inline constexpr std::size_t kRiffChunksOffset = 12;
inline constexpr std::size_t kRiffChunkHeaderBytes = 8;
inline constexpr std::size_t kRiffPaletteHeaderBytes = 4;
inline constexpr std::size_t kRiffCountOffset = 2;
inline constexpr std::size_t kRiffEntryBytes = 4;
inline constexpr std::uint16_t kRiffPaletteVersion = 0x0300;

// A DOS or game .pal: 256 red, green, blue triples and nothing else. When every value is 0-63 it
// holds 6-bit VGA values, scaled to 8 bits as round(v * 255 / 63).
inline constexpr std::size_t kRawTableBytes = 3 * 256;
inline constexpr int kVgaMaxComponent = 63;

// The format that the extension of `path` names, compared without regard to case (.riff.pal
// names a RIFF palette, any other .pal JASC-PAL); throws SheetError naming the file and the
// extensions that are known when it is none of them.
PaletteFormat paletteFormatOf(const std::string& path);

// The format's name for messages: "JASC-PAL", "GIMP palette", ...
const char* paletteFormatName(PaletteFormat format);

// The bytes of a palette file of `colours` (1-16 of them); `name` goes into the GIMP "Name:"
// line. The colours are named 0-15 where a format names them, as the window numbers them.
std::vector<std::uint8_t> encodePalette(PaletteFormat format, std::span<const Rgb> colours,
                                        const std::string& name);

// The first sixteen colours of a palette file's bytes, or all of them when it holds fewer. The
// two .pal formats (Jasc, Riff) are both read by content. Throws SheetError "<path>: ..." saying
// why and what to do when they do not parse or hold no colour.
PaletteFileColours decodePalette(PaletteFormat format, const std::uint8_t* bytes, std::size_t size,
                                 const std::string& path);

// Reads and decodes the palette file at `path`, its format chosen by the extension. Only as much
// memory as the file's length is taken for it.
PaletteFileColours readPaletteFile(FileLayer& files, const std::string& path);

// Writes `colours` to `path` safely, in the format its extension names.
void writePaletteFile(FileLayer& files, const std::string& path, std::span<const Rgb> colours,
                      const std::string& name);

}  // namespace sheet
