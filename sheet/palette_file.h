#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/palette_formats/file_colours.h"
#include "sheet/rgb.h"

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

// The largest palette file that is read; real ones are a few kilobytes at most.
inline constexpr std::size_t kPaletteFileLimit = 1 << 20;

// The format that the extension of `path` names, compared without regard to case (.riff.pal
// names a RIFF palette, any other .pal JASC-PAL); throws SheetError naming the file and the
// extensions that are known when it is none of them.
PaletteFormat paletteFormatOf(const std::string& path);

// `path` named for `format`, as a file dialog's chosen kind decides: the extension of another
// palette format that it ends in gives way to the format's own (hero.pal as a RIFF palette is
// hero.riff.pal), a name with none gets it added, and a name that picks `format` stays.
std::string pathForFormat(const std::string& path, PaletteFormat format);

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
