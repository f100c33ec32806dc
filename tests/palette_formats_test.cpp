#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/rgb.h"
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
    // The colours the import takes, and how many the file holds.
    Colours expected;
    std::size_t held;
    friend void PrintTo(const Readable& c, std::ostream* os) { *os << c.name; }
};

class ReadablePalette : public PaletteFormats, public testing::WithParamInterface<Readable> {};

// The first sixteen colours of the file, or all of them when it holds fewer, go into the first
// colours of the palette; the others keep theirs.
TEST_P(ReadablePalette, ImportsItsFirstColours) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = m_folder.file(GetParam().file);
    fixture::writeBytes(file, GetParam().bytes);
    const sheet::PaletteImport import =
        sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(4), file);
    EXPECT_EQ(onDisk(), fixture::withPaletteColours(before, 4, GetParam().expected));
    EXPECT_EQ(import.count, std::min<std::size_t>(GetParam().expected.size(), 16));
    EXPECT_EQ(import.held, GetParam().held);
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

// A GIMP palette whose lines end in CR alone, as old Mac editors write them.
Bytes gimpWithCrOnly(int count) {
    std::string text = "GIMP Palette\rName: Old\r#\r";
    for (int i = 0; i < count; ++i) {
        text += fixture::rgbLine(i) + "\tcolour\r";
    }
    return textBytes(text);
}

// A JASC-PAL file whose lines end in CR, LF and CRLF in turn.
Bytes jascWithMixedLineEnds() {
    const std::vector<std::string> ends = {"\r", "\n", "\r\n"};
    std::string text = "JASC-PAL\r0100\n16\r\n";
    for (int i = 0; i < 16; ++i) {
        text += fixture::rgbLine(i) + ends[static_cast<std::size_t>(i) % ends.size()];
    }
    return textBytes(text);
}

// A Paint.NET palette with a comment after a colour, a colour of six digits, half-transparent
// alphas and small letters: (0x11, 0x22, 0x33), (0xAB, 0xCD, 0xEF), (0, 0, 0), (0xFF, 0xFF, 0xFF).
Bytes paintNetMixed() {
    return textBytes(
        "; paint.net Palette File\n  80112233 ; a comment after a colour\n\tabcdef\n"
        ";;\n00000000\nFfFfFfFf;\n");
}

// Lospec's hex lists as they are downloaded, and with "#" before each colour in capitals.
Bytes hexWithMarks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "#" + fixture::hexLine(i, true) + "\r\n";
    }
    return textBytes(text);
}

INSTANTIATE_TEST_SUITE_P(
    , ReadablePalette,
    testing::Values(
        Readable{"GimpRgba", "a.gpl", textBytes(gimpRgba(eightBit(16))), eightBit(16), 16},
        Readable{"GimpRgbaWith40Colours", "a.gpl", textBytes(gimpRgba(eightBit(40))),
                 eightBit(16), 40},
        Readable{"GimpExplicitRgb", "a.gpl",
                 [] {
                     std::string text = "GIMP Palette\nChannels: RGB\n";
                     for (const auto& c : eightBit(16)) {
                         text += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
                                 std::to_string(c[2]) + " 7 is part of the name\n";
                     }
                     return textBytes(text);
                 }(),
                 eightBit(16), 16},
        Readable{"GimpWith15Colours", "a.gpl", fixture::gimpFile(15), eightBit(15), 15},
        Readable{"GimpRgbaWith1Colour", "a.gpl", textBytes(gimpRgba(eightBit(1))), eightBit(1),
                 1},
        Readable{"GimpWithCrOnlyLines", "a.gpl", gimpWithCrOnly(16), eightBit(16), 16},
        Readable{"JascWith8Colours", "a.pal", fixture::jascFile(8, "\r\n"), eightBit(8), 8},
        Readable{"JascWith1Colour", "a.pal", fixture::jascFile(1, "\n"), eightBit(1), 1},
        Readable{"JascWithCrOnlyLines", "a.pal", fixture::jascFile(16, "\r"), eightBit(16), 16},
        Readable{"JascWithMixedLineEnds", "a.pal", jascWithMixedLineEnds(), eightBit(16), 16},
        // 768 bytes, the length of a bare table, read as JASC-PAL by its content.
        Readable{"Jasc768BytesAfterABlankLine", "a.pal",
                 fixture::jascFileOfSize(40, "\r\n", 768), eightBit(16), 40},
        Readable{"Jasc768BytesAfterSpaces", "a.pal", fixture::jascFileOfSize(40, "  \t", 768),
                 eightBit(16), 40},
        Readable{"Jasc768BytesAfterAUtf8MarkAndBlankLines", "a.pal",
                 fixture::jascFileOfSize(20, "\xEF\xBB\xBF\n\n  ", 768), eightBit(16), 20},
        Readable{"PaintNetAsLospecServesIt", "a.txt", fixture::paintNetFile(16), eightBit(16), 16},
        Readable{"PaintNetWith8Colours", "A.TXT", fixture::paintNetFile(8, "\n"), eightBit(8), 8},
        Readable{"PaintNetWith96Colours", "a.txt", fixture::paintNetFile(96), eightBit(16), 96},
        Readable{"PaintNetCommentsSixDigitsAndAlphas", "a.txt", paintNetMixed(),
                 Colours{{0x11, 0x22, 0x33}, {0xAB, 0xCD, 0xEF}, {0, 0, 0}, {255, 255, 255}}, 4},
        Readable{"HexAsLospecServesIt", "a.hex", fixture::hexFile(16), eightBit(16), 16},
        Readable{"HexWith8Colours", "a.hex", fixture::hexFile(8), eightBit(8), 8},
        Readable{"HexWith1ColourAndNoLineEnd", "a.hex", textBytes(fixture::hexLine(0)),
                 eightBit(1), 1},
        Readable{"HexWith64ColoursCrOnly", "a.HEX", fixture::hexFile(64, "\r"), eightBit(16), 64},
        Readable{"HexWithMarksAndCapitals", "a.hex", hexWithMarks(16), eightBit(16), 16},
        Readable{"Riff16", "a.pal", riffFile({chunk("data", logPalette(eightBit(16)))}),
                 eightBit(16), 16},
        Readable{"RiffWith8Colours", "a.pal", riffFile({chunk("data", logPalette(eightBit(8)))}),
                 eightBit(8), 8},
        Readable{"Riff256UpperCaseName", "A.PAL",
                 riffFile({chunk("data", logPalette(eightBit(256)))}), eightBit(16), 256},
        Readable{"RiffNamedRiffPal", "a.riff.pal",
                 riffFile({chunk("data", logPalette(eightBit(16)))}), eightBit(16), 16},
        Readable{"RiffWithAChunkBeforeItsData", "a.pal",
                 riffFile({chunk("INFO", Bytes{1, 2, 3}), chunk("data", logPalette(eightBit(20)))}),
                 eightBit(16), 20},
        Readable{"RiffWithAChunkAfterItsData", "a.pal",
                 riffFile({chunk("data", logPalette(eightBit(16))), chunk("LIST", Bytes(10, 7))}),
                 eightBit(16), 16},
        Readable{"RiffOddLastChunkWithoutItsPad", "a.pal",
                 [] {
                     Bytes b = riffFile(
                         {chunk("data", logPalette(eightBit(16))), chunk("INFO", Bytes{1, 2, 3})});
                     b.pop_back();
                     b[4] = static_cast<std::uint8_t>(b.size() - 8);
                     return b;
                 }(),
                 eightBit(16), 16},
        Readable{"RawTableOf8BitValues", "a.pal", rawTable(eightBit(256)), eightBit(16), 256},
        Readable{"RawTableOfVgaValues", "dos.pal", rawTable(sixBit(256)),
                 scaledToEightBits(sixBit(16)), 256},
        Readable{"RawTableWithOne8BitValueIsNotScaled", "game.pal", almostVga(),
                 almostVgaColours(), 256},
        Readable{"ActWithTrailerOf8", "a.act", fixture::actFile(8, true), eightBit(8), 8},
        Readable{"ActWithTrailerOf1", "a.act", fixture::actFile(1, true), eightBit(1), 1},
        Readable{"Act771Bytes", "a.act",
                 [] {
                     Bytes b = rawTable(eightBit(256));
                     b.insert(b.end(), {0x01, 0x00, 0xFF});
                     return b;
                 }(),
                 eightBit(16), 256}),
    fixture::CaseName());

// --- The committed palette files ----------------------------------------------------------------

// The PICO-8 palette, as its makers list it, and its first eight colours.
const Colours kPico8 = {
    {0x00, 0x00, 0x00}, {0x1D, 0x2B, 0x53}, {0x7E, 0x25, 0x53}, {0x00, 0x87, 0x51},
    {0xAB, 0x52, 0x36}, {0x5F, 0x57, 0x4F}, {0xC2, 0xC3, 0xC7}, {0xFF, 0xF1, 0xE8},
    {0xFF, 0x00, 0x4D}, {0xFF, 0xA3, 0x00}, {0xFF, 0xEC, 0x27}, {0x00, 0xE4, 0x36},
    {0x29, 0xAD, 0xFF}, {0x83, 0x76, 0x9C}, {0xFF, 0x77, 0xA8}, {0xFF, 0xCC, 0xAA}};
const Colours kEight(kPico8.begin(), kPico8.begin() + 8);

struct FixtureFile {
    std::string file;
    Colours expected;
    std::size_t held;
    friend void PrintTo(const FixtureFile& c, std::ostream* os) { *os << c.file; }
};

class PaletteFixtureFile : public PaletteFormats,
                           public testing::WithParamInterface<FixtureFile> {};

TEST_P(PaletteFixtureFile, ImportsItsColoursIntoTheFirstColoursOfThePalette) {
    const Bytes before = fixture::makeSheet();
    load(before);
    const std::string file = std::string(SHEETPAL_PALETTE_FIXTURES) + "/" + GetParam().file;
    const sheet::PaletteImport import =
        sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(13), file);
    EXPECT_EQ(onDisk(), fixture::withPaletteColours(before, 13, GetParam().expected));
    EXPECT_EQ(import.count, GetParam().expected.size());
    EXPECT_EQ(import.held, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    , PaletteFixtureFile,
    testing::Values(FixtureFile{"pico8.pal", kPico8, 16}, FixtureFile{"pico8_cr.pal", kPico8, 16},
                    FixtureFile{"eight_lf.pal", kEight, 8},
                    FixtureFile{"pico8_768_blank_first.pal", kPico8, 48},
                    FixtureFile{"pico8.riff.pal", kPico8, 16},
                    FixtureFile{"eight.riff.pal", kEight, 8},
                    FixtureFile{"gimp_pico8.gpl", kPico8, 16}, FixtureFile{"pico8.act", kPico8, 16},
                    FixtureFile{"eight.act", kEight, 8},
                    FixtureFile{"pico8_paint_net.txt", kPico8, 16},
                    FixtureFile{"eight_paint_net.txt", kEight, 8},
                    FixtureFile{"pico8.hex", kPico8, 16}, FixtureFile{"eight_crlf.hex", kEight, 8}),
    [](const testing::TestParamInfo<FixtureFile>& fixtureCase) {
        std::string name;
        for (const char c : fixtureCase.param.file) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Every committed fixture is in the table above.
TEST(PaletteFixtureFiles, EveryFileIsInTheTable) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SHEETPAL_PALETTE_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        if (name != "README.md" && name != "make_fixtures.py") {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{
                         "eight.act", "eight.riff.pal", "eight_crlf.hex", "eight_lf.pal",
                         "eight_paint_net.txt", "gimp_pico8.gpl", "pico8.act", "pico8.hex",
                         "pico8.pal", "pico8.riff.pal", "pico8_768_blank_first.pal", "pico8_cr.pal",
                         "pico8_paint_net.txt"}));
}

TEST(VgaScaling, MatchesRoundingAtTheKnownPoints) {
    // 255 v / 63 by hand: 0 -> 0, 1 -> 4.05, 15 -> 60.71, 31 -> 125.48, 32 -> 129.52, 63 -> 255.
    Colours table(256, {0, 0, 0});
    table[0] = {0, 1, 15};
    table[1] = {31, 32, 63};
    const Bytes bytes = rawTable(table);
    const sheet::PaletteColours colours =
        sheet::decodePalette(sheet::PaletteFormat::Jasc, bytes.data(), bytes.size(), "vga.pal")
            .colours;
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
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(3), file);
    EXPECT_EQ(fixture::readBytes(file), expected);

    // Back into another palette.
    const Bytes before = onDisk();
    sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(10), file);
    EXPECT_EQ(onDisk(), fixture::withPaletteColours(before, 10, colours));
}

// The one list of formats: each format once, found by its extension in any case, named by it.
TEST_F(PaletteFormats, EveryFormatIsListedOnceAndFoundByItsExtension) {
    using sheet::PaletteFormat;
    const std::vector<std::pair<std::string, PaletteFormat>> expected = {
        {".pal", PaletteFormat::Jasc},     {".riff.pal", PaletteFormat::Riff},
        {".gpl", PaletteFormat::Gimp},     {".act", PaletteFormat::Act},
        {".txt", PaletteFormat::PaintNet}, {".hex", PaletteFormat::Hex}};
    std::vector<std::pair<std::string, PaletteFormat>> listed;
    for (const sheet::PaletteFileKind& kind : sheet::paletteFileKinds()) {
        listed.emplace_back(kind.extension, kind.format);
        EXPECT_STREQ(sheet::paletteFormatName(kind.format), kind.name);
        std::string upper = std::string("dir/NAME") + kind.extension;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(sheet::paletteFormatOf(upper), kind.format) << upper;
    }
    EXPECT_EQ(listed, expected);
}

// Every format writes 1-16 colours and reads them back, count and all.
TEST_F(PaletteFormats, EveryFormatReadsBackWhatItWrites) {
    for (const sheet::PaletteFileKind& kind : sheet::paletteFileKinds()) {
        for (const int count : {1, 2, 8, 15, 16}) {
            std::vector<sheet::Rgb> colours;
            for (const auto& c : eightBit(count)) {
                colours.push_back({static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                   static_cast<std::uint8_t>(c[2])});
            }
            const Bytes bytes = sheet::encodePalette(kind.format, colours, "round trip");
            const sheet::PaletteFileColours back =
                sheet::decodePalette(kind.format, bytes.data(), bytes.size(), "x");
            EXPECT_EQ(std::vector<sheet::Rgb>(back.taken().begin(), back.taken().end()), colours)
                << kind.name << " " << count;
            EXPECT_EQ(back.held, static_cast<std::size_t>(count)) << kind.name;
        }
        EXPECT_THROW(sheet::encodePalette(kind.format, {}, "none"), sheet::SheetError);
    }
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
