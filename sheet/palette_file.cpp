#include "sheet/palette_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "sheet/sheet_error.h"

namespace sheet {

namespace {

constexpr std::string_view kJascSignature = "JASC-PAL";
constexpr std::string_view kJascVersion = "0100";
constexpr std::string_view kGimpSignature = "GIMP Palette";
constexpr std::string_view kGimpNameKey = "Name:";
constexpr std::string_view kGimpColumnsKey = "Columns:";
constexpr std::string_view kGimpChannelsKey = "Channels:";
constexpr std::string_view kGimpRgb = "RGB";
constexpr std::string_view kGimpRgba = "RGBA";
constexpr std::string_view kRiffSignature = "RIFF";
constexpr std::string_view kRiffPaletteForm = "PAL ";
constexpr std::string_view kRiffDataChunk = "data";
constexpr std::size_t kRiffIdBytes = 4;
constexpr std::string_view kRiffExtension = ".riff.pal";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr int kMaxComponent = 255;
constexpr std::size_t kQuotedLength = 24;

// One line of a text palette file, with its 1-based number for messages.
struct Line {
    int number = 0;
    std::string_view text;
};

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The non-blank lines of a text file, trimmed; LF and CRLF line ends alike, a UTF-8 mark dropped.
std::vector<Line> textLines(const std::uint8_t* bytes, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        text.remove_prefix(kUtf8Mark.size());
    }
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (const auto line = trim(raw); !line.empty()) {
            lines.push_back({number, line});
        }
    }
    return lines;
}

// A piece of a line fit to quote in a message: printable characters only, cut short.
std::string quoted(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, kQuotedLength)) {
        out += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : '?';
    }
    if (text.size() > kQuotedLength) {
        out += "...";
    }
    return "\"" + out + "\"";
}

std::optional<int> parseInt(std::string_view token) {
    int value = 0;
    const auto* first = token.data();
    const auto* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last || token.empty()) {
        return std::nullopt;
    }
    return value;
}

// The next whitespace-separated token of `text`, removed from it.
std::string_view nextToken(std::string_view& text) {
    text = trim(text);
    const auto end = std::find_if(text.begin(), text.end(), isSpace);
    const auto length = static_cast<std::size_t>(end - text.begin());
    const std::string_view token = text.substr(0, length);
    text.remove_prefix(length);
    return token;
}

// "R G B" at the start of a line, or "R G B A" when `withAlpha`, each 0-255; the alpha is
// checked and dropped, and whatever follows (a name) is ignored.
std::optional<Rgb> parseColour(std::string_view text, bool withAlpha = false) {
    std::array<std::uint8_t, 4> rgba{};
    for (std::size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
        const auto value = parseInt(nextToken(text));
        if (!value || *value < 0 || *value > kMaxComponent) {
            return std::nullopt;
        }
        rgba[i] = static_cast<std::uint8_t>(*value);
    }
    return Rgb{rgba[0], rgba[1], rgba[2]};
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw SheetError(path + ": " + why);
}

[[noreturn]] void refuseTooFew(const std::string& path, std::size_t count) {
    refuse(path, "holds only " + std::to_string(count) + (count == 1 ? " colour" : " colours") +
                     "; a palette needs " + std::to_string(kColoursPerPalette));
}

[[noreturn]] void refuseColourLine(const std::string& path, const Line& line,
                                   bool withAlpha = false) {
    refuse(path, "line " + std::to_string(line.number) + ": " + quoted(line.text) +
                     (withAlpha ? " is not a colour (red, green, blue and alpha, each 0-255)"
                                : " is not a colour (red, green and blue, each 0-255)"));
}

void requireSignature(const std::string& path, const std::vector<Line>& lines,
                      std::string_view signature, const char* what) {
    if (lines.empty()) {
        refuse(path, std::string("not ") + what + ": the file is empty");
    }
    if (lines.front().text != signature) {
        refuse(path, std::string("not ") + what + ": it starts with " + quoted(lines.front().text) +
                         ", not \"" + std::string(signature) + "\"");
    }
}

PaletteColours decodeJasc(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    const std::vector<Line> lines = textLines(bytes, size);
    requireSignature(path, lines, kJascSignature,
                     "a JASC-PAL file, a RIFF palette or a 768-byte colour table");
    if (lines.size() < 3) {
        refuse(path, "the JASC-PAL file ends before its colour count");
    }
    const auto count = parseInt(lines[2].text);
    if (!count || *count < 0) {
        refuse(path, "line " + std::to_string(lines[2].number) + ": the colour count " +
                         quoted(lines[2].text) + " is not a number");
    }
    if (*count < kColoursPerPalette) {
        refuseTooFew(path, static_cast<std::size_t>(*count));
    }
    const std::size_t available = std::min(lines.size() - 3, std::size_t{kColoursPerPalette});
    PaletteColours colours{};
    for (std::size_t i = 0; i < available; ++i) {
        const Line& line = lines[3 + i];
        const auto colour = parseColour(line.text);
        if (!colour) {
            refuseColourLine(path, line);
        }
        colours[i] = *colour;
    }
    if (available < colours.size()) {
        refuse(path, "says it holds " + std::to_string(*count) + " colours but only " +
                         std::to_string(available) + " follow; a palette needs " +
                         std::to_string(kColoursPerPalette));
    }
    return colours;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

PaletteColours decodeGimp(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    const std::vector<Line> lines = textLines(bytes, size);
    requireSignature(path, lines, kGimpSignature, "a GIMP palette");
    PaletteColours colours{};
    std::size_t found = 0;
    // "Channels: RGBA", as newer editors write it, puts an alpha after each colour.
    bool withAlpha = false;
    for (std::size_t i = 1; i < lines.size() && found < colours.size(); ++i) {
        const Line& line = lines[i];
        if (line.text.front() == '#' || startsWith(line.text, kGimpNameKey) ||
            startsWith(line.text, kGimpColumnsKey)) {
            continue;
        }
        if (startsWith(line.text, kGimpChannelsKey)) {
            const std::string_view channels = trim(line.text.substr(kGimpChannelsKey.size()));
            if (channels != kGimpRgb && channels != kGimpRgba) {
                refuse(path, "line " + std::to_string(line.number) + ": the channels " +
                                 quoted(channels) + " are neither RGB nor RGBA");
            }
            withAlpha = channels == kGimpRgba;
            continue;
        }
        const auto colour = parseColour(line.text, withAlpha);
        if (!colour) {
            refuseColourLine(path, line, withAlpha);
        }
        colours[found++] = *colour;
    }
    if (found < colours.size()) {
        refuseTooFew(path, found);
    }
    return colours;
}

std::uint16_t readBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

PaletteColours decodeAct(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    if (size != kActTableBytes && size != kActCutShortBytes && size != kActFileBytes) {
        refuse(path, std::to_string(size) + " bytes long; an Adobe colour table is " +
                         std::to_string(kActTableBytes) + " or " + std::to_string(kActFileBytes) +
                         " bytes (or " + std::to_string(kActCutShortBytes) +
                         " with its trailer cut short)");
    }
    if (size == kActFileBytes) {
        const std::size_t count = readBe16(bytes + kActCountOffset);
        if (count > kActColourCount) {
            refuse(path, "the colour count " + std::to_string(count) + " is more than " +
                             std::to_string(kActColourCount));
        }
        if (count < kColoursPerPalette) {
            refuseTooFew(path, count);
        }
    }
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
    return colours;
}

std::string_view textOf(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// The colours of the "data" chunk's body, of which `available` bytes are in the file.
PaletteColours decodeRiffData(const std::uint8_t* data, std::size_t available,
                              const std::string& path) {
    if (available < kRiffPaletteHeaderBytes) {
        refuse(path, "the RIFF palette's data chunk ends before its colour count");
    }
    const std::size_t count = readLe16(data + kRiffCountOffset);
    if (count < kColoursPerPalette) {
        refuseTooFew(path, count);
    }
    const std::size_t present = (available - kRiffPaletteHeaderBytes) / kRiffEntryBytes;
    if (present < kColoursPerPalette) {
        refuse(path, "the RIFF palette says it holds " + std::to_string(count) +
                         " colours but its data ends after " + std::to_string(present) +
                         "; a palette needs " + std::to_string(kColoursPerPalette));
    }
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint8_t* entry = data + kRiffPaletteHeaderBytes + kRiffEntryBytes * i;
        colours[i] = Rgb{entry[0], entry[1], entry[2]};
    }
    return colours;
}

PaletteColours decodeRiff(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    const std::string_view text = textOf(bytes, size);
    if (size < kRiffChunksOffset) {
        refuse(path,
               "the RIFF file ends after " + std::to_string(size) + " bytes, inside its header");
    }
    if (const auto form = text.substr(kRiffFormOffset, kRiffIdBytes); form != kRiffPaletteForm) {
        refuse(path, "a RIFF file of form " + quoted(form) + ", not a RIFF palette (\"PAL \")");
    }
    // The chunks in turn; each is padded to an even length. The size in the header is not
    // relied on: some writers get it wrong.
    std::size_t at = kRiffChunksOffset;
    while (at + kRiffChunkHeaderBytes <= size) {
        const std::size_t length = readLe32(bytes + at + kRiffIdBytes);
        const std::size_t body = at + kRiffChunkHeaderBytes;
        if (text.substr(at, kRiffIdBytes) == kRiffDataChunk) {
            return decodeRiffData(bytes + body, std::min(length, size - body), path);
        }
        if (length > size - body) {
            break;
        }
        at = body + length + (length & 1);
    }
    refuse(path, "the RIFF palette ends before its \"data\" chunk");
}

std::uint8_t scaledVga(std::uint8_t value) {
    return static_cast<std::uint8_t>((value * kMaxComponent + kVgaMaxComponent / 2) /
                                     kVgaMaxComponent);
}

// 256 bare triples; all of them 0-63 means 6-bit VGA values.
PaletteColours decodeRawTable(const std::uint8_t* bytes) {
    const bool vga = std::all_of(bytes, bytes + kRawTableBytes,
                                 [](std::uint8_t v) { return v <= kVgaMaxComponent; });
    const auto value = [vga](std::uint8_t v) { return vga ? scaledVga(v) : v; };
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = Rgb{value(bytes[3 * i]), value(bytes[3 * i + 1]), value(bytes[3 * i + 2])};
    }
    return colours;
}

// A .pal by its content: a RIFF palette, a bare 768-byte table, or else JASC-PAL.
PaletteColours decodePal(const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    std::string_view text = textOf(bytes, size);
    if (startsWith(text, kRiffSignature)) {
        return decodeRiff(bytes, size, path);
    }
    if (startsWith(text, kUtf8Mark)) {
        text.remove_prefix(kUtf8Mark.size());
    }
    if (size == kRawTableBytes && !startsWith(text, kJascSignature)) {
        return decodeRawTable(bytes);
    }
    return decodeJasc(bytes, size, path);
}

void append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A name fit for one line: line breaks and other control characters become spaces.
std::string oneLine(const std::string& name) {
    std::string out = name;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); },
        ' ');
    return out;
}

std::vector<std::uint8_t> encodeJasc(const PaletteColours& colours) {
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

std::vector<std::uint8_t> encodeGimp(const PaletteColours& colours, const std::string& name) {
    constexpr std::size_t kWidth = 3;
    std::vector<std::uint8_t> out;
    append(out, std::string(kGimpSignature) + "\n");
    append(out, std::string(kGimpNameKey) + " " + oneLine(name) + "\n");
    append(out, std::string(kGimpColumnsKey) + " " + std::to_string(kColoursPerPalette) + "\n");
    append(out, "#\n");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = colours[i];
        append(out, padded(c.red, kWidth) + " " + padded(c.green, kWidth) + " " +
                        padded(c.blue, kWidth) + "\tColour " + std::to_string(i + 1) + "\n");
    }
    return out;
}

std::vector<std::uint8_t> encodeAct(const PaletteColours& colours) {
    std::vector<std::uint8_t> out(kActFileBytes, 0);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        out[3 * i] = colours[i].red;
        out[3 * i + 1] = colours[i].green;
        out[3 * i + 2] = colours[i].blue;
    }
    out[kActCountOffset] = static_cast<std::uint8_t>(colours.size() >> 8);
    out[kActCountOffset + 1] = static_cast<std::uint8_t>(colours.size());
    out[kActTransparentOffset] = static_cast<std::uint8_t>(kActNoTransparent >> 8);
    out[kActTransparentOffset + 1] = static_cast<std::uint8_t>(kActNoTransparent);
    return out;
}

std::vector<std::uint8_t> encodeRiff(const PaletteColours& colours) {
    const std::size_t dataBytes = kRiffPaletteHeaderBytes + kRiffEntryBytes * colours.size();
    std::vector<std::uint8_t> out(kRiffChunksOffset + kRiffChunkHeaderBytes + dataBytes, 0);
    const auto put = [&out](std::size_t at, std::string_view id) {
        std::copy(id.begin(), id.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, kRiffSignature);
    writeLe32(out.data() + kRiffIdBytes, static_cast<std::uint32_t>(out.size() - kRiffFormOffset));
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

}  // namespace

PaletteFormat paletteFormatOf(const std::string& path) {
    const std::string name = baseName(path);
    const auto dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : foldedCase(name.substr(dot));
    if (const std::string lower = foldedCase(name);
        lower.size() >= kRiffExtension.size() &&
        lower.compare(lower.size() - kRiffExtension.size(), kRiffExtension.size(),
                      kRiffExtension) == 0) {
        return PaletteFormat::Riff;
    }
    if (extension == ".pal") {
        return PaletteFormat::Jasc;
    }
    if (extension == ".gpl") {
        return PaletteFormat::Gimp;
    }
    if (extension == ".act") {
        return PaletteFormat::Act;
    }
    refuse(path,
           "unknown kind of palette file; the name must end in .pal (JASC-PAL), "
           ".riff.pal (Microsoft RIFF), .gpl (GIMP) or .act (Adobe colour table)");
}

const char* paletteFormatName(PaletteFormat format) {
    switch (format) {
        case PaletteFormat::Jasc:
            return "JASC-PAL";
        case PaletteFormat::Gimp:
            return "GIMP palette";
        case PaletteFormat::Act:
            return "Adobe colour table";
        case PaletteFormat::Riff:
            return "Microsoft RIFF palette";
    }
    return "palette";
}

std::vector<std::uint8_t> encodePalette(PaletteFormat format, const PaletteColours& colours,
                                        const std::string& name) {
    switch (format) {
        case PaletteFormat::Jasc:
            return encodeJasc(colours);
        case PaletteFormat::Gimp:
            return encodeGimp(colours, name);
        case PaletteFormat::Act:
            return encodeAct(colours);
        case PaletteFormat::Riff:
            return encodeRiff(colours);
    }
    return {};
}

PaletteColours decodePalette(PaletteFormat format, const std::uint8_t* bytes, std::size_t size,
                             const std::string& path) {
    switch (format) {
        case PaletteFormat::Jasc:
        case PaletteFormat::Riff:
            return decodePal(bytes, size, path);
        case PaletteFormat::Gimp:
            return decodeGimp(bytes, size, path);
        case PaletteFormat::Act:
            return decodeAct(bytes, size, path);
    }
    refuse(path, "unknown kind of palette file");
}

PaletteColours readPaletteFile(FileLayer& files, const std::string& path) {
    const PaletteFormat format = paletteFormatOf(path);
    std::vector<std::uint8_t> bytes(kPaletteFileLimit + 1);
    const std::size_t size = files.readFile(path, OpenMode::ReadOnly, bytes.data(), bytes.size());
    if (size > kPaletteFileLimit) {
        refuse(path, "larger than " + std::to_string(kPaletteFileLimit >> 20) +
                         " MiB, too large for a palette file");
    }
    return decodePalette(format, bytes.data(), size, path);
}

void writePaletteFile(FileLayer& files, const std::string& path, const PaletteColours& colours,
                      const std::string& name) {
    const std::vector<std::uint8_t> bytes = encodePalette(paletteFormatOf(path), colours, name);
    files.writeFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace sheet
