#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

// Palette files as other programs write them: GIMP with alpha, Microsoft RIFF, bare DOS and VGA
// tables, cut-short Adobe tables. Every fixture is built here byte by byte.
namespace {

using fixture::Bytes;
using Colours = std::vector<std::array<int, 3>>;

// Expectations below use the layout's numbers directly, not the code's constants.
std::size_t entryAt(int entry) {
    return 54 + 4 * static_cast<std::size_t>(entry);
}

// The colours of the fixtures: colour i is (16i + 1, 255 - 3i, 7i), for i up to 255 (mod 256).
Colours eightBit(int count) {
    Colours colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back({(16 * i + 1) % 256, (255 - 3 * i + 256) % 256, (7 * i) % 256});
    }
    return colours;
}

// 6-bit values: colour i is (i mod 64, 63 - (i mod 64), (5i) mod 64).
Colours sixBit(int count) {
    Colours colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back({i % 64, 63 - i % 64, (5 * i) % 64});
    }
    return colours;
}

// Each 6-bit value v scaled to round(255 v / 63).
Colours scaledToEightBits(Colours colours) {
    for (auto& c : colours) {
        for (int& v : c) {
            v = static_cast<int>(std::lround(255.0 * v / 63.0));
        }
    }
    return colours;
}

Colours firstSixteen(const Colours& colours) {
    return Colours(colours.begin(), colours.begin() + 16);
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void putLe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// One RIFF chunk: four-letter id, little-endian length, body, a pad byte after an odd body.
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

// The body of a RIFF palette's "data" chunk: version 0x0300, the count, red green blue flags.
Bytes logPalette(const Colours& colours, int declared = -1) {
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

// A RIFF file of `form` holding `chunks`; `size` overrides the header's size field.
Bytes riffFile(const std::vector<Bytes>& chunks, const std::string& form = "PAL ", long size = -1) {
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

// Bare triples, as DOS programs and games write a .pal.
Bytes rawTable(const Colours& colours) {
    Bytes out;
    for (const auto& c : colours) {
        for (const int v : c) {
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

// A GIMP palette with "Channels: RGBA": an alpha after each colour, then a name.
std::string gimpRgba(const Colours& colours, const std::string& channels = "RGBA") {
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

class PaletteFormats : public testing::Test {
protected:
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_sheetPath, bytes);
        m_state.SheetPath = m_sheetPath;
    }
    Bytes onDisk() const { return fixture::readBytes(m_sheetPath); }

    // `bytes` with palette index p holding `colours`, reserved bytes kept.
    static Bytes withColours(Bytes bytes, int p, const Colours& colours) {
        for (int m = 0; m < 16; ++m) {
            const std::size_t at = entryAt(16 * p + m);
            bytes[at] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][2]);
            bytes[at + 1] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][1]);
            bytes[at + 2] = static_cast<std::uint8_t>(colours[static_cast<std::size_t>(m)][0]);
        }
        return bytes;
    }

    fixture::TempFolder m_folder;
    std::string m_sheetPath = m_folder.file("hero.bmp");
    sheet::WorkingState m_state;
};

// --- Files that are read -----------------------------------------------------------------------

struct Readable {
    std::string name;
    std::string file;
    Bytes bytes;
    Colours expected;
    friend void PrintTo(const Readable& c, std::ostream* os) { *os << c.name; }
};

class ReadablePalette : public PaletteFormats, public testing::WithParamInterface<Readable> {};

TEST_P(ReadablePalette, ImportsTheFirstSixteenColours) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    sheet::ImportPalette(m_state, 4, file);
    EXPECT_EQ(onDisk(), withColours(before, 4, GetParam().expected));
}

// A 768-byte table of 6-bit values except one 8-bit value near the end: no VGA scaling.
Bytes almostVga() {
    Colours colours = sixBit(256);
    colours[255][1] = 64;
    return rawTable(colours);
}

Colours almostVgaColours() {
    return firstSixteen(sixBit(256));
}

INSTANTIATE_TEST_SUITE_P(
    , ReadablePalette,
    testing::Values(
        Readable{"GimpRgba", "a.gpl", textBytes(gimpRgba(eightBit(16))), eightBit(16)},
        Readable{"GimpRgbaWith40Colours", "a.gpl", textBytes(gimpRgba(eightBit(40))), eightBit(16)},
        Readable{"GimpExplicitRgb", "a.gpl",
                 [] {
                     std::string text = "GIMP Palette\nChannels: RGB\n";
                     for (const auto& c : eightBit(16)) {
                         text += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
                                 std::to_string(c[2]) + " 7 is part of the name\n";
                     }
                     return textBytes(text);
                 }(),
                 eightBit(16)},
        Readable{"Riff16", "a.pal", riffFile({chunk("data", logPalette(eightBit(16)))}),
                 eightBit(16)},
        Readable{"Riff256UpperCaseName", "A.PAL",
                 riffFile({chunk("data", logPalette(eightBit(256)))}), eightBit(16)},
        Readable{"RiffNamedRiffPal", "a.riff.pal",
                 riffFile({chunk("data", logPalette(eightBit(16)))}), eightBit(16)},
        Readable{"RiffWithAChunkBeforeItsData", "a.pal",
                 riffFile({chunk("INFO", Bytes{1, 2, 3}), chunk("data", logPalette(eightBit(20)))}),
                 eightBit(16)},
        Readable{"RiffWithAWrongSizeInItsHeader", "a.pal",
                 riffFile({chunk("data", logPalette(eightBit(16)))}, "PAL ", 4), eightBit(16)},
        Readable{"RawTableOf8BitValues", "a.pal", rawTable(eightBit(256)), eightBit(16)},
        Readable{"RawTableOfVgaValues", "dos.pal", rawTable(sixBit(256)),
                 scaledToEightBits(sixBit(16))},
        Readable{"RawTableWithOne8BitValueIsNotScaled", "game.pal", almostVga(),
                 almostVgaColours()},
        Readable{"Act771Bytes", "a.act",
                 [] {
                     Bytes b = rawTable(eightBit(256));
                     b.insert(b.end(), {0x01, 0x00, 0xFF});
                     return b;
                 }(),
                 eightBit(16)}),
    fixture::CaseName());

TEST(VgaScaling, MatchesRoundingAtTheKnownPoints) {
    // 255 v / 63 by hand: 0 -> 0, 1 -> 4.05, 15 -> 60.71, 31 -> 125.48, 32 -> 129.52, 63 -> 255.
    Colours table(256, {0, 0, 0});
    table[0] = {0, 1, 15};
    table[1] = {31, 32, 63};
    const Bytes bytes = rawTable(table);
    const sheet::PaletteColours colours =
        sheet::decodePalette(sheet::PaletteFormat::Jasc, bytes.data(), bytes.size(), "vga.pal");
    EXPECT_EQ(colours[0], (sheet::Rgb{0, 4, 61}));
    EXPECT_EQ(colours[1], (sheet::Rgb{125, 130, 255}));
}

// --- Refusals ----------------------------------------------------------------------------------

struct Refusal {
    std::string name;
    std::string file;
    Bytes bytes;
    std::string why;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class RefusedFormat : public PaletteFormats, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFormat, IsRefusedNamingTheFileAndTheReason) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    try {
        sheet::ImportPalette(m_state, 0, file);
        FAIL() << "no refusal";
    } catch (const sheet::SheetError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
    }
    EXPECT_EQ(onDisk(), before);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedFormat,
    testing::Values(
        Refusal{"RiffOfAnotherForm", "a.pal", riffFile({chunk("fmt ", Bytes(16, 0))}, "WAVE"),
                "a RIFF file of form \"WAVE\", not a RIFF palette"},
        Refusal{"RiffWithoutData", "a.pal", riffFile({chunk("INFO", Bytes(6, 0))}),
                "ends before its \"data\" chunk"},
        Refusal{"RiffCutInsideItsHeader", "a.pal", textBytes(std::string("RIFF\x20\x00", 6)),
                "ends after 6 bytes, inside its header"},
        Refusal{"RiffOf8Colours", "a.pal", riffFile({chunk("data", logPalette(eightBit(8)))}),
                "holds only 8 colours"},
        Refusal{"RiffCutShortAfter10Colours", "a.pal",
                riffFile({chunk("data", logPalette(eightBit(10), 16))}),
                "says it holds 16 colours but its data ends after 10"},
        Refusal{"RiffDataBeforeItsCount", "a.pal", riffFile({chunk("data", Bytes{0, 3})}),
                "ends before its colour count"},
        Refusal{"PalOf767Bytes", "a.pal", Bytes(767, 7),
                "not a JASC-PAL file, a RIFF palette or a 768-byte colour table"},
        Refusal{"GimpRgbaWithoutAlpha", "a.gpl", textBytes("GIMP Palette\nChannels: RGBA\n1 2 3\n"),
                "line 3: \"1 2 3\" is not a colour (red, green, blue and alpha, each 0-255)"},
        Refusal{"GimpRgbaAlphaOutOfRange", "a.gpl",
                textBytes("GIMP Palette\nChannels: RGBA\n1 2 3 300\n"), "line 3"},
        Refusal{"GimpOtherChannels", "a.gpl", textBytes("GIMP Palette\nChannels: CMYK\n"),
                "line 2: the channels \"CMYK\" are neither RGB nor RGBA"},
        Refusal{"GimpRgbaOf15Colours", "a.gpl", textBytes(gimpRgba(eightBit(15))),
                "holds only 15 colours"},
        Refusal{"ActOf770Bytes", "a.act", Bytes(770, 0), "770 bytes long"}),
    fixture::CaseName());

// --- Writing a RIFF palette --------------------------------------------------------------------

TEST_F(PaletteFormats, ExportToRiffPalWritesAMicrosoftRiffPalette) {
    load(fixture::makeSheet());
    // Palette index 3 of makeSheet: entry e = 48 + m has blue e, green 7e, red 13e (mod 256).
    Colours colours;
    for (int m = 0; m < 16; ++m) {
        const int e = 48 + m;
        colours.push_back({13 * e % 256, 7 * e % 256, e});
    }
    // "RIFF", 80, "PAL ", "data", 68, version 0x0300, 16 colours, then red green blue 0 each.
    Bytes expected = textBytes("RIFF");
    putLe(expected, 80, 4);
    putText(expected, "PAL data");
    putLe(expected, 68, 4);
    putLe(expected, 0x0300, 2);
    putLe(expected, 16, 2);
    for (const auto& c : colours) {
        expected.insert(expected.end(),
                        {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                         static_cast<std::uint8_t>(c[2]), 0});
    }
    ASSERT_EQ(expected.size(), 88u);

    const std::string file = m_folder.file("out.RIFF.pal");
    sheet::ExportPalette(m_state, 3, file);
    EXPECT_EQ(fixture::readBytes(file), expected);

    // Back into another palette.
    const Bytes before = onDisk();
    sheet::ImportPalette(m_state, 10, file);
    EXPECT_EQ(onDisk(), withColours(before, 10, colours));
}

TEST_F(PaletteFormats, FormatsByName) {
    using sheet::PaletteFormat;
    EXPECT_EQ(sheet::paletteFormatOf("dir/a.riff.pal"), PaletteFormat::Riff);
    EXPECT_EQ(sheet::paletteFormatOf("a.Riff.PAL"), PaletteFormat::Riff);
    EXPECT_EQ(sheet::paletteFormatOf("riff.pal"), PaletteFormat::Jasc);
    EXPECT_EQ(sheet::paletteFormatOf("a.pal"), PaletteFormat::Jasc);
    EXPECT_STREQ(sheet::paletteFormatName(PaletteFormat::Riff), "Microsoft RIFF palette");
}

TEST_F(PaletteFormats, CommandLineExportNamesTheRiffFormat) {
    fixture::writeBytes(m_sheetPath, fixture::makeSheet());
    const std::string file = m_folder.file("p.riff.pal");
    std::ostringstream out, err;
    EXPECT_EQ(cli::runCli({"export-palette", m_sheetPath, "2", file}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              m_sheetPath + ": palette 2 written to " + file + " (Microsoft RIFF palette)\n");
    EXPECT_EQ(fixture::readBytes(file).size(), 88u);
}

}  // namespace
