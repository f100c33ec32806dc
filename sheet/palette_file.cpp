#include "sheet/palette_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "sheet/argument_checks.h"
#include "sheet/palette_formats/act_palette.h"
#include "sheet/palette_formats/gimp_palette.h"
#include "sheet/palette_formats/hex_lists.h"
#include "sheet/palette_formats/jasc_palette.h"
#include "sheet/palette_formats/palette_refusals.h"
#include "sheet/palette_formats/raw_table.h"
#include "sheet/palette_formats/riff_palette.h"
#include "sheet/palette_formats/text_lines.h"

namespace sheet {

using namespace palette_formats;

namespace {

constexpr std::array<PaletteFileKind, 6> kKinds = {{
    {PaletteFormat::Jasc, "JASC-PAL", ".pal"},
    {PaletteFormat::Riff, "Microsoft RIFF palette", ".riff.pal"},
    {PaletteFormat::Gimp, "GIMP palette", ".gpl"},
    {PaletteFormat::Act, "Adobe colour table", ".act"},
    {PaletteFormat::PaintNet, "Paint.NET palette", ".txt"},
    {PaletteFormat::Hex, "Lospec hex list", ".hex"},
}};

// Most palette files are read whole by a first read of this many bytes, kept on the stack.
constexpr std::size_t kFirstReadBytes = 4096;

// A .pal by its content: JASC-PAL wherever its first line starts, a RIFF palette, a bare
// 768-byte table, or else JASC-PAL refused for what it starts with.
PaletteFileColours decodePal(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    const std::string_view text = textOf(bytes, size);
    if (firstLineIs(text, kJascSignature)) {
        return decodeJasc(text, path);
    }
    if (startsWith(text, kRiffSignature)) {
        return decodeRiff(bytes, size, path);
    }
    if (size == kRawTableBytes) {
        return decodeRawTable(bytes);
    }
    return decodeJasc(text, path);
}

bool endsWithFolded(const std::string& lowerName, std::string_view extension) {
    return lowerName.size() >= extension.size() &&
           lowerName.compare(lowerName.size() - extension.size(), extension.size(), extension) == 0;
}

// The kind whose extension `path` ends in, the longest one (".riff.pal" before ".pal"), or
// nullptr for none.
const PaletteFileKind* kindNamedBy(const std::string& path) {
    const std::string name = foldedCase(baseName(path));
    const PaletteFileKind* best = nullptr;
    for (const PaletteFileKind& kind : kKinds) {
        const std::string_view extension = kind.extension;
        if (endsWithFolded(name, extension) &&
            (best == nullptr || extension.size() > std::string_view(best->extension).size())) {
            best = &kind;
        }
    }
    return best;
}

[[noreturn]] void refuseTooLarge(const std::string& path) {
    refuse(path, "larger than " + std::to_string(kPaletteFileLimit >> 20) +
                     " MiB, too large for a palette file; choose the palette file itself");
}

}  // namespace

std::span<const PaletteFileKind> paletteFileKinds() {
    return kKinds;
}

PaletteFormat paletteFormatOf(const std::string& path) {
    const PaletteFileKind* best = kindNamedBy(path);
    if (best == nullptr) {
        std::string known;
        for (const PaletteFileKind& kind : kKinds) {
            known +=
                std::string(known.empty() ? "" : ", ") + kind.extension + " (" + kind.name + ")";
        }
        refuse(path, "unknown kind of palette file; name it for its kind: " + known);
    }
    return best->format;
}

std::string pathForFormat(const std::string& path, PaletteFormat format) {
    const PaletteFileKind* named = kindNamedBy(path);
    if (named != nullptr && named->format == format) {
        return path;
    }
    // The extensions are ASCII, so the name's own last characters are the ones compared.
    const std::size_t kept =
        path.size() - (named != nullptr ? std::string_view(named->extension).size() : 0);
    for (const PaletteFileKind& kind : kKinds) {
        if (kind.format == format) {
            return path.substr(0, kept) + kind.extension;
        }
    }
    return path;
}

const char* paletteFormatName(PaletteFormat format) {
    for (const PaletteFileKind& kind : kKinds) {
        if (kind.format == format) {
            return kind.name;
        }
    }
    return "palette";
}

std::vector<std::uint8_t> encodePalette(PaletteFormat format, std::span<const Rgb> colours,
                                        const std::string& name) {
    requirePaletteColourCount(colours.size());
    switch (format) {
        case PaletteFormat::Jasc:
            return encodeJasc(colours);
        case PaletteFormat::Riff:
            return encodeRiff(colours);
        case PaletteFormat::Gimp:
            return encodeGimp(colours, name);
        case PaletteFormat::Act:
            return encodeAct(colours);
        case PaletteFormat::PaintNet:
            return encodePaintNet(colours, name);
        case PaletteFormat::Hex:
            return encodeHex(colours);
    }
    return {};
}

PaletteFileColours decodePalette(PaletteFormat format, const std::uint8_t* bytes, std::size_t size,
                                 const std::string& path) {
    switch (format) {
        case PaletteFormat::Jasc:
        case PaletteFormat::Riff:
            return decodePal(bytes, size, path);
        case PaletteFormat::Gimp:
            return decodeGimp(textOf(bytes, size), path);
        case PaletteFormat::Act:
            return decodeAct(bytes, size, path);
        case PaletteFormat::PaintNet:
            return decodePaintNet(textOf(bytes, size), path);
        case PaletteFormat::Hex:
            return decodeHex(textOf(bytes, size), path);
    }
    refuse(path, "unknown kind of palette file");
}

PaletteFileColours readPaletteFile(FileLayer& files, const std::string& path) {
    const PaletteFormat format = paletteFormatOf(path);
    // A first read that most palette files fit in whole. A read that fills its room may have
    // left bytes behind, so the file is read again into room for its length and one byte more
    // (or twice the room, when the length the system gives is no more than was read), until a
    // read stops short of its room.
    std::array<std::uint8_t, kFirstReadBytes> first;
    std::uint64_t fileSize = 0;
    std::size_t size =
        files.readFile(path, OpenMode::ReadOnly, first.data(), first.size(), &fileSize);
    if (size < first.size()) {
        return decodePalette(format, first.data(), size, path);
    }
    std::size_t room = first.size();
    for (;;) {
        if (fileSize > kPaletteFileLimit || room > kPaletteFileLimit) {
            refuseTooLarge(path);
        }
        room = std::min(fileSize >= room ? static_cast<std::size_t>(fileSize) + 1 : 2 * room,
                        kPaletteFileLimit + 1);
        const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        size = files.readFile(path, OpenMode::ReadOnly, bytes.get(), room, &fileSize);
        if (size < room) {
            return decodePalette(format, bytes.get(), size, path);
        }
    }
}

void writePaletteFile(FileLayer& files, const std::string& path, std::span<const Rgb> colours,
                      const std::string& name) {
    const std::vector<std::uint8_t> bytes = encodePalette(paletteFormatOf(path), colours, name);
    files.writeFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace sheet
