#include "tests/palette_fixture.h"

#include <cstdio>
#include <sstream>

namespace fixture {

namespace {

std::array<int, 3> colourOf(int i) {
    return {(16 * i + 1) % 256, ((255 - 3 * i) % 256 + 256) % 256, (7 * i) % 256};
}

}  // namespace

Colours eightBit(int count) {
    Colours colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back(colourOf(i));
    }
    return colours;
}

std::string rgbLine(int i, const std::string& sep) {
    const auto c = colourOf(i);
    return std::to_string(c[0]) + sep + std::to_string(c[1]) + sep + std::to_string(c[2]);
}

Bytes withPaletteColours(Bytes bytes, int p, const Colours& colours) {
    for (int m = 0; m < 16; ++m) {
        const std::size_t at = entryAt(16 * p + m);
        bytes[at] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][2]);
        bytes[at + 1] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][1]);
        bytes[at + 2] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][0]);
    }
    return bytes;
}

Bytes jascFile(int count, const std::string& end) {
    std::string text = "JASC-PAL" + end + "0100" + end + std::to_string(count) + end;
    for (int i = 0; i < count; ++i) {
        text += rgbLine(i) + end;
    }
    return textBytes(text);
}

Bytes gimpFile(int count) {
    std::string text = "GIMP Palette\nName: Fixture\nColumns: 16\n#\n";
    for (const auto& c : eightBit(count)) {
        std::ostringstream line;
        line.width(3);
        line << c[0] << ' ';
        line.width(3);
        line << c[1] << ' ';
        line.width(3);
        line << c[2] << "\tUntitled\n";
        text += line.str();
    }
    return textBytes(text);
}

Bytes actFile(int count, bool trailer, int declared) {
    Bytes bytes(768, 0);
    const Colours colours = eightBit(count);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            bytes[3 * i + k] = static_cast<std::uint8_t>(colours[i][k]);
        }
    }
    if (trailer) {
        const int n = declared < 0 ? count : declared;
        bytes.push_back(static_cast<std::uint8_t>(n >> 8));
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.push_back(0xFF);
        bytes.push_back(0xFF);
    }
    return bytes;
}

void putLe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

Bytes chunk(const std::string& id, const Bytes& body) {
    Bytes out;
    putText(out, id);
    putLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

Bytes logPalette(const Colours& colours, int declared) {
    Bytes body;
    putLe(body, 0x0300, 2);
    putLe(body, static_cast<std::uint32_t>(declared < 0 ? colours.size() : declared), 2);
    for (const auto& c : colours) {
        for (const int v : c) {
            body.push_back(static_cast<std::uint8_t>(v));
        }
        body.push_back(0);
    }
    return body;
}

Bytes riffFile(const std::vector<Bytes>& chunks, const std::string& form, long size) {
    Bytes inner;
    putText(inner, form);
    for (const Bytes& c : chunks) {
        inner.insert(inner.end(), c.begin(), c.end());
    }
    Bytes out;
    putText(out, "RIFF");
    putLe(out, static_cast<std::uint32_t>(size < 0 ? static_cast<long>(inner.size()) : size), 4);
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

std::string gimpRgba(const Colours& colours, const std::string& channels) {
    std::string text =
        "GIMP Palette\nName: With alpha\nColumns: 4\nChannels: " + channels + "\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %3d %3d %3d\tColour %zu\n", colours[i][0],
                      colours[i][1], colours[i][2], static_cast<int>((i * 37) % 256), i);
        text += line;
    }
    return text;
}

const std::vector<PaletteRefusal>& paletteRefusals() {
    using R = PaletteRefusal;
    static const std::vector<PaletteRefusal> cases = {
        // Counts and lines of the JASC-PAL, GIMP and Adobe files, and files of no known kind.
        R{"JascCountOf8", "a.pal", jascFile(8, "\r\n"), "holds only 8 colours"},
        R{"JascCountOf16ButFewerLines", "a.pal", textBytes("JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n"),
          "only 1 follow"},
        R{"JascColourOutOfRange", "a.pal",
          [] {
              std::string text = "JASC-PAL\n0100\n16\n";
              for (int i = 0; i < 15; ++i) {
                  text += rgbLine(i) + "\n";
              }
              return textBytes(text + "256 0 0\n");
          }(),
          "line 19: \"256 0 0\" is not a colour"},
        R{"JascMissingBlue", "a.pal", textBytes("JASC-PAL\n0100\n16\n1 2\n"), "line 4"},
        R{"CutShortRiffPalette", "a.pal",
          textBytes(std::string("RIFF\x10\x00\x00\x00PAL data", 16)), "before its \"data\""},
        R{"EmptyJasc", "a.pal", Bytes{}, "empty"},
        R{"GimpWith15Colours", "a.gpl", gimpFile(15), "holds only 15 colours"},
        R{"GimpGarbageLine", "a.gpl",
          textBytes("GIMP Palette\nName: x\n0 0 0 black\nnot a colour\n"),
          "line 4: \"not a colour\" is not a colour"},
        R{"GimpWithoutSignature", "a.gpl", textBytes("Name: x\nColumns: 16\n0 0 0\n"),
          "not a GIMP palette: it starts with \"Name: x\""},
        R{"BinaryGarbageAsGimp", "a.gpl", Bytes{0x00, 0xFF, 0x10, 0x80, 0x7F},
          "not a GIMP palette"},
        R{"ActOfWrongSize", "a.act", Bytes(100, 0), "100 bytes long"},
        R{"ActTrailerOf8", "a.act", actFile(8, true), "holds only 8 colours"},
        R{"ActTrailerCountTooLarge", "a.act", actFile(16, true, 300), "more than 256"},
        R{"UnknownExtension", "a.txt", jascFile(16, "\r\n"), "unknown kind of palette file"},
        R{"NoExtension", "palette", jascFile(16, "\r\n"), "unknown kind of palette file"},
        // The RIFF palettes, GIMP palettes with alpha and Adobe tables of other sizes.
        R{"RiffOfAnotherForm", "a.pal", riffFile({chunk("fmt ", Bytes(16, 0))}, "WAVE"),
          "a RIFF file of form \"WAVE\", not a RIFF palette"},
        R{"RiffWithoutData", "a.pal", riffFile({chunk("INFO", Bytes(6, 0))}),
          "ends before its \"data\" chunk"},
        R{"RiffCutInsideItsHeader", "a.pal", textBytes(std::string("RIFF\x20\x00", 6)),
          "ends after 6 bytes, inside its header"},
        R{"RiffOf8Colours", "a.pal", riffFile({chunk("data", logPalette(eightBit(8)))}),
          "holds only 8 colours"},
        R{"RiffCutShortAfter10Colours", "a.pal",
          riffFile({chunk("data", logPalette(eightBit(10), 16))}),
          "says it holds 16 colours but its data ends after 10"},
        R{"RiffDataBeforeItsCount", "a.pal", riffFile({chunk("data", Bytes{0, 3})}),
          "ends before its colour count"},
        R{"PalOf767Bytes", "a.pal", Bytes(767, 7),
          "not a JASC-PAL file, a RIFF palette or a 768-byte colour table"},
        R{"GimpRgbaWithoutAlpha", "a.gpl", textBytes("GIMP Palette\nChannels: RGBA\n1 2 3\n"),
          "line 3: \"1 2 3\" is not a colour (red, green, blue and alpha, each 0-255)"},
        R{"GimpRgbaAlphaOutOfRange", "a.gpl",
          textBytes("GIMP Palette\nChannels: RGBA\n1 2 3 300\n"), "line 3"},
        R{"GimpOtherChannels", "a.gpl", textBytes("GIMP Palette\nChannels: CMYK\n"),
          "line 2: the channels \"CMYK\" are neither RGB nor RGBA"},
        R{"GimpRgbaOf15Colours", "a.gpl", textBytes(gimpRgba(eightBit(15))),
          "holds only 15 colours"},
        R{"ActOf770Bytes", "a.act", Bytes(770, 0), "770 bytes long"}};
    return cases;
}

}  // namespace fixture
