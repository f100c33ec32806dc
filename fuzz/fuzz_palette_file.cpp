// The palette file readers on arbitrary bytes, read as each kind of file the extension can name:
// a file is read exactly when a second, plainer reading of the same rules (written here, line
// lists and streams where the readers walk the bytes once) reads it, with the same colours and
// count; every refusal names the file; and the colours read, written in every format and read
// back, come back the same.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/palette_file.h"
#include "sheet/rgb.h"
#include "sheet/sheet_error.h"

namespace {

using sheet::Rgb;

// What the plain reading finds: the first sixteen colours and the number the file holds.
struct Expected {
    std::vector<Rgb> colours;
    std::size_t held = 0;
};

// Every colour is counted in held, but only the first sixteen are kept, so a 256-entry table ends
// with sixteen colours and held 256.
void keep(Expected& found, Rgb colour) {
    if (found.colours.size() < 16) {
        found.colours.push_back(colour);
    }
    ++found.held;
}

// A reading that found no colour refuses the file, so a header with nothing after it counts as
// unreadable and not as an empty palette.
std::optional<Expected> nonEmpty(Expected found) {
    if (found.held == 0) {
        return std::nullopt;
    }
    return found;
}

// The cast to unsigned char keeps bytes above 127 from reaching std::isspace as negative values,
// which it does not accept.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The pieces of the text between line ends, a UTF-8 mark dropped. CR and LF each end a piece,
// so CRLF leaves a blank piece between them, which every format skips like any blank line.
std::vector<std::string_view> rawLines(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Letting i reach the size itself ends the last piece at the end of the text, so "ab\n" gives
    // "ab" and an empty piece, and empty input gives one empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// The lines that are not blank, trimmed.
std::vector<std::string_view> textLines(const std::vector<std::string_view>& raw) {
    std::vector<std::string_view> lines;
    for (const std::string_view line : raw) {
        if (const std::string_view t = trimmed(line); !t.empty()) {
            lines.push_back(t);
        }
    }
    return lines;
}

// Splits on runs of white space; white space at either end yields no empty word, since a word is
// pushed only when at least one byte was taken.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Decimal digits only, of a value that fits in 32 bits.
std::optional<std::uint64_t> number(std::string_view word) {
    if (word.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps the value below ten times 2^32, so the 64-bit sum cannot
        // overflow; "4294967296" is refused, while "007" reads as 7.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return value;
}

// The first three (or four) words as numbers 0-255; the rest of the line is a name.
std::optional<Rgb> decimalColour(std::string_view line, std::size_t values) {
    // Words past the first `values` are ignored, so "255 128 0 Orange" reads as (255, 128, 0);
    // with four values the fourth is checked to be 0-255 and then dropped.
    const std::vector<std::string_view> w = words(line);
    if (w.size() < values) {
        return std::nullopt;
    }
    int v[4] = {};
    for (std::size_t i = 0; i < values; ++i) {
        const auto n = number(w[i]);
        if (!n || *n > 255) {
            return std::nullopt;
        }
        v[i] = static_cast<int>(*n);
    }
    return Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
               static_cast<std::uint8_t>(v[2])};
}

// Six hex digits RRGGBB, or eight AARRGGBB when allowed.
std::optional<Rgb> hexColour(std::string_view text, bool argb) {
    // In eight digits the top byte falls away in the casts, so "FF102030" gives red 0x10, green
    // 0x20 and blue 0x30.
    if (!(text.size() == 6 || (argb && text.size() == 8))) {
        return std::nullopt;
    }
    std::uint32_t v = 0;
    for (const char c : text) {
        const char* digits = "0123456789abcdef";
        const char* at = std::strchr(digits, std::tolower(static_cast<unsigned char>(c)));
        // std::strchr finds the terminating null when asked for '\0', so without the test of c a
        // zero byte in the text would pass as a digit.
        if (c == '\0' || at == nullptr) {
            return std::nullopt;
        }
        v = v << 4 | static_cast<std::uint32_t>(at - digits);
    }
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v)};
}

// The input as bytes, as its pieces between line ends, and as its lines that are not blank; the
// lines are split once for all the readings.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::vector<std::string_view> raw;
    std::vector<std::string_view> lines;
};

// The header lines must match exactly after trimming, the third must be a decimal count, and every
// later line must be a colour; the count must equal all the colours held, not just the sixteen
// kept.
std::optional<Expected> jasc(const std::vector<std::string_view>& lines) {
    if (lines.size() < 3 || lines[0] != "JASC-PAL" || lines[1] != "0100") {
        return std::nullopt;
    }
    const auto count = number(lines[2]);
    Expected found;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const auto colour = decimalColour(lines[i], 3);
        if (!colour) {
            return std::nullopt;
        }
        keep(found, *colour);
    }
    if (!count || *count != found.held) {
        return std::nullopt;
    }
    return nonEmpty(found);
}

std::uint32_t le(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    // Builds the value from the last byte back, so the bytes 0x00 0x03 give 0x0300.
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}

std::optional<Expected> riff(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The size test comes first so that the type at bytes 8-11 and the length at bytes 4-7 lie
    // inside the data; that length must cover exactly the bytes after it.
    if (size < 12 || text.substr(8, 4) != "PAL " || le(data + 4, 4) != size - 8) {
        return std::nullopt;
    }
    std::optional<Expected> found;
    std::size_t at = 12;
    // Walks the chunks one by one: each has an 8-byte header of name and length, must fit in what
    // is left, and is followed by a pad byte when its length is odd.
    while (at != size) {
        if (size - at < 8) {
            return std::nullopt;
        }
        const std::uint64_t length = le(data + at + 4, 4);
        if (length > size - at - 8) {
            return std::nullopt;
        }
        const std::uint8_t* body = data + at + 8;
        // Only the first data chunk counts, and later ones are walked past. Its body is version
        // 0x0300, a count, then four bytes per colour with the fourth ignored, so two colours need
        // a length of 12.
        if (!found && text.substr(at, 4) == "data") {
            if (length < 4 || le(body, 2) != 0x0300) {
                return std::nullopt;
            }
            const std::size_t count = le(body + 2, 2);
            if (count == 0 || length != 4 + 4 * count) {
                return std::nullopt;
            }
            found = Expected{};
            for (std::size_t i = 0; i < count; ++i) {
                keep(*found, Rgb{body[4 + 4 * i], body[5 + 4 * i], body[6 + 4 * i]});
            }
        }
        // Because the length fits in what is left, at ends at most one past the size, which
        // happens only for an odd chunk that ends the file.
        at += 8 + length + length % 2;
        // An odd last chunk may go without its pad byte.
        if (at == size + 1) {
            at = size;
        }
    }
    // A file whose chunks include no data chunk ends here with nothing and is refused.
    return found;
}

std::optional<Expected> rawTable(const std::uint8_t* data) {
    // When no byte of the 768 exceeds 63, the whole table is read as 6-bit values and scaled to
    // 0-255 with rounding: 63 gives 255, 32 gives 130 and 1 gives 4. A single byte of 64 or more
    // leaves every byte as it is.
    const bool vga = *std::max_element(data, data + 768) <= 63;
    const auto value = [vga](std::uint8_t v) {
        return vga ? static_cast<std::uint8_t>(std::lround(v * 255.0 / 63.0)) : v;
    };
    Expected found;
    for (std::size_t i = 0; i < 256; ++i) {
        keep(found, Rgb{value(data[3 * i]), value(data[3 * i + 1]), value(data[3 * i + 2])});
    }
    return found;
}

// The kind is chosen by content in a fixed order. A first non-blank line of JASC-PAL is read only
// as JASC, even at 768 bytes; next comes RIFF, judged from the first four bytes; last comes a bare
// table of exactly 768 bytes.
std::optional<Expected> pal(const Input& in) {
    const std::uint8_t* data = in.data;
    const std::size_t size = in.size;
    if (!in.lines.empty() && in.lines[0] == "JASC-PAL") {
        return jasc(in.lines);
    }
    if (std::string_view(reinterpret_cast<const char*>(data), size).substr(0, 4) == "RIFF") {
        return riff(data, size);
    }
    if (size == 768) {
        return rawTable(data);
    }
    return std::nullopt;
}

std::optional<Expected> gimp(const Input& in) {
    const std::vector<std::string_view>& lines = in.lines;
    // Lines starting with '#', Name: or Columns: are skipped, and line[0] is safe because blank
    // lines were dropped.
    if (lines.empty() || lines[0] != "GIMP Palette") {
        return std::nullopt;
    }
    Expected found;
    std::size_t values = 3;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line[0] == '#' || line.substr(0, 5) == "Name:" || line.substr(0, 8) == "Columns:") {
            continue;
        }
        // A Channels line sets how many numbers each later colour line must start with: three for
        // RGB and four for RGBA, taken from the length of the word. Any other channel word refuses
        // the file.
        if (line.substr(0, 9) == "Channels:") {
            const std::string_view channels = trimmed(line.substr(9));
            if (channels != "RGB" && channels != "RGBA") {
                return std::nullopt;
            }
            values = channels.size();
            continue;
        }
        const auto colour = decimalColour(line, values);
        if (!colour) {
            return std::nullopt;
        }
        keep(found, *colour);
    }
    return nonEmpty(found);
}

std::optional<Expected> act(const Input& in) {
    const std::uint8_t* data = in.data;
    const std::size_t size = in.size;
    std::size_t count = 256;
    // Files of 768 and 771 bytes hold 256 colours. A 772-byte file carries a big-endian count at
    // bytes 768-769, so 0x00 0x10 gives 16 and 0x01 0x01 gives 257, which is refused; bytes
    // 770-771 are not looked at.
    if (size == 772) {
        count = static_cast<std::size_t>(data[768]) * 256 + data[769];
    } else if (size != 768 && size != 771) {
        return std::nullopt;
    }
    if (count == 0 || count > 256) {
        return std::nullopt;
    }
    Expected found;
    for (std::size_t i = 0; i < count; ++i) {
        keep(found, Rgb{data[3 * i], data[3 * i + 1], data[3 * i + 2]});
    }
    return found;
}

std::optional<Expected> paintNet(const Input& in) {
    Expected found;
    // Each raw piece is cut at its first ';' before trimming, so comment lines and blank lines are
    // skipped, and the text that remains must be six or eight hex digits.
    for (const std::string_view line : in.raw) {
        const std::string_view text = trimmed(line.substr(0, line.find(';')));
        if (text.empty()) {
            continue;
        }
        const auto colour = hexColour(text, true);
        if (!colour) {
            return std::nullopt;
        }
        keep(found, *colour);
    }
    return nonEmpty(found);
}

std::optional<Expected> hexList(const Input& in) {
    Expected found;
    for (const std::string_view line : in.lines) {
        // One leading '#' is allowed, then exactly six digits; a lone "#" leaves empty text and
        // refuses the file.
        const auto colour = hexColour(line[0] == '#' ? line.substr(1) : line, false);
        if (!colour) {
            return std::nullopt;
        }
        keep(found, *colour);
    }
    return nonEmpty(found);
}

// Pairs a format with the file name handed to the reader, whose refusals must begin with that
// name, and with the plain reading to compare against.
struct ReadPath {
    sheet::PaletteFormat format;
    const char* name;
    std::optional<Expected> (*plain)(const Input&);
};

// Prints which property broke before aborting, so a crash found by the fuzzer says what went
// wrong.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_palette_file: %s\n", what);
    std::abort();
}

std::vector<Rgb> takenOf(const sheet::PaletteFileColours& read) {
    // The count must be 1-16. It must equal held when held is at most 16, and be below held when
    // held is above 16. Colours past the count must equal a default Rgb.
    if (read.count == 0 || read.count > 16 || read.held < read.count ||
        (read.held > 16) != (read.held > read.count)) {
        fail("a count out of its range");
    }
    for (std::size_t i = read.count; i < read.colours.size(); ++i) {
        if (!(read.colours[i] == Rgb{})) {
            fail("a colour set beyond the count");
        }
    }
    return {read.taken().begin(), read.taken().end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // .pal covers JASC-PAL, RIFF palettes and bare tables, all read by content.
    static const ReadPath paths[] = {
        {sheet::PaletteFormat::Jasc, "input.pal", pal},
        {sheet::PaletteFormat::Gimp, "input.gpl", gimp},
        {sheet::PaletteFormat::Act, "input.act", act},
        {sheet::PaletteFormat::PaintNet, "input.txt", paintNet},
        {sheet::PaletteFormat::Hex, "input.hex", hexList},
    };
    Input in{data, size, rawLines(data, size), {}};
    in.lines = textLines(in.raw);
    for (const ReadPath& path : paths) {
        // The plain reading works on the split input alone and never sees the reader's result.
        const std::optional<Expected> expected = path.plain(in);
        std::optional<sheet::PaletteFileColours> read;
        try {
            read = sheet::decodePalette(path.format, data, size, path.name);
        } catch (const sheet::SheetError& e) {
            // rfind from position 0 tests that the message starts with the file name and ": ", as
            // in "input.pal: ...".
            if (std::string(e.what()).rfind(std::string(path.name) + ": ", 0) != 0) {
                fail("a refusal that does not name the file");
            }
        }
        // Both readings must accept or both must refuse; a refusal is expected wherever the plain
        // reading refuses, as long as it names the file.
        if (read.has_value() != expected.has_value()) {
            fail(read ? "read a file that the plain reading refuses"
                      : "refused a file that the plain reading reads");
        }
        if (!read) {
            continue;
        }
        const std::vector<Rgb> taken = takenOf(*read);
        // taken has count colours and expected holds min(held, 16), so equality forces the count
        // up to sixteen when more colours are held.
        if (taken != expected->colours || read->held != expected->held) {
            fail("colours or count other than the plain reading's");
        }
        // Each accepted palette is written in every format, with a name that holds a line end, and
        // then read back. The read-back must give the same colours and hold just as many as were
        // written; a refusal here is not caught.
        for (const sheet::PaletteFileKind& kind : sheet::paletteFileKinds()) {
            const std::vector<std::uint8_t> bytes =
                sheet::encodePalette(kind.format, taken, "fuzz\npalette");
            const sheet::PaletteFileColours back =
                sheet::decodePalette(kind.format, bytes.data(), bytes.size(), kind.extension);
            if (takenOf(back) != taken || back.held != taken.size()) {
                fail("a written palette that does not read back the same");
            }
        }
    }
    return 0;
}
