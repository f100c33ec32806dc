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
#include "tests/palette_fixture.h"
#include "tests/sheet_fixture.h"

// Palette files as other programs write them: GIMP with alpha, Microsoft RIFF, bare DOS and VGA
// tables, cut-short Adobe tables. Every fixture is built byte by byte; the refused ones are in
// the one table of refusals that palette_file_test runs.
namespace {

using fixture::Bytes;
using fixture::chunk;
using fixture::Colours;
using fixture::eightBit;
using fixture::gimpRgba;
using fixture::logPalette;
using fixture::putLe;
using fixture::putText;
using fixture::riffFile;
using fixture::textBytes;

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

class PaletteFormats : public testing::Test {
protected:
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_sheetPath, bytes);
        m_state.SheetPath = m_sheetPath;
    }
    Bytes onDisk() const { return fixture::readBytes(m_sheetPath); }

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
    EXPECT_EQ(onDisk(), fixture::withPaletteColours(before, 4, GetParam().expected));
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
    EXPECT_EQ(onDisk(), fixture::withPaletteColours(before, 10, colours));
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
