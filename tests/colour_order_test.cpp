// Another program's save judged against the sheet the window had: a reordering of its colours,
// which the window offers to put back, or an edit of them, which it takes as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/colour_order.h"
#include "sheet/edit_definitions.h"
#include "sheet/sample_sheet.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// The colour table starts at byte 54; the pixel bytes at byte 1078, one byte a pixel, to the end
// of the file.
constexpr std::ptrdiff_t kFirstEntry = 54;
constexpr std::size_t kFirstPixel = 1078;

// `bytes` with palette indexes 0 and 1 exchanged in the table, and every pixel on one of them
// renumbered to the same colour in the other: the colours moved and the pixels followed.
Bytes withColoursMoved(const Bytes& bytes) {
    Bytes moved = fixture::withPalettesSwapped(bytes, 0, 1);
    for (std::size_t i = kFirstPixel; i < moved.size(); ++i) {
        if (moved[i] < 16) {
            moved[i] = static_cast<std::uint8_t>(moved[i] + 16);
        } else if (moved[i] < 32) {
            moved[i] = static_cast<std::uint8_t>(moved[i] - 16);
        }
    }
    return moved;
}

Bytes sheetpalsSample() {
    return sheet::makeSampleSheet();
}

// The sample after "Switch to palettes 3-11", the sheet netpbm's fixture was written from.
Bytes sampleOnPalettes3() {
    Bytes bytes = sheet::makeSampleSheet();
    sheet::edits::paletteButton(3, false).change.apply(bytes);
    return bytes;
}

Bytes programOutput(const std::string& name) {
    return fixture::readBytes(std::string(SHEETPAL_BMP_FIXTURES) + "/" + name);
}

struct SaveCase {
    std::string name;
    // The sheet the window had, and what the other program saved over it.
    std::function<Bytes()> before;
    std::function<Bytes(const Bytes& before)> saved;
    // Whether that is a reordering of before's colours, put back as before's table and pixels.
    bool reorder;
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

class ColourOrderTest : public testing::TestWithParam<SaveCase> {};

TEST_P(ColourOrderTest, OnlyColoursMovedWithTheirPixelsAreAReorder) {
    const Bytes before = GetParam().before();
    const Bytes saved = GetParam().saved(before);
    ASSERT_NE(saved, before);
    EXPECT_EQ(sheet::isColourReorder(before, saved), GetParam().reorder);
    const auto back = sheet::backInSheetOrder("hero.bmp", before, saved);
    if (GetParam().reorder) {
        // before's table and pixel bytes; the header is the one a new Sheet gets.
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->size(), before.size());
        EXPECT_TRUE(
            std::equal(back->begin() + kFirstEntry, back->end(), before.begin() + kFirstEntry));
    } else {
        EXPECT_FALSE(back.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ColourOrderTest,
    testing::Values(
        // sheetpal-cli copy-palette 3 1: every colour is still somewhere in the table, but the
        // sprites on palette 1 changed colour.
        SaveCase{"PaletteCopiedOverAnother", sheetpalsSample,
                 [](const Bytes& b) { return fixture::withPaletteCopied(b, 2, 0); }, false},
        SaveCase{"PalettesSwappedInTheTableAlone", fixture::makeSheet,
                 [](const Bytes& b) { return fixture::withPalettesSwapped(b, 0, 1); }, false},
        SaveCase{"PixelsMovedUnderTheSameTable", fixture::makeSheet,
                 [](const Bytes& b) { return fixture::withPalettesOn(b, 2, 10, 0); }, false},
        SaveCase{"ColoursMovedWithTheirPixels", fixture::makeSheet, withColoursMoved, true},
        SaveCase{"ColoursMovedAndOnePixelRecoloured", fixture::makeSheet,
                 [](const Bytes& b) {
                     Bytes moved = withColoursMoved(b);
                     moved[kFirstPixel + 300] =
                         static_cast<std::uint8_t>(moved[kFirstPixel + 300] ^ 0x80);
                     return moved;
                 },
                 false},
        // netpbm's bmptopnm | ppmtobmp of the sheet: the 17 colours in use in a table of its own
        // order, every pixel renumbered.
        SaveCase{"NetpbmsRewrite", sampleOnPalettes3,
                 [](const Bytes&) { return programOutput("netpbm_palettes3.bmp"); }, true}),
    [](const testing::TestParamInfo<SaveCase>& saved) { return saved.param.name; });

}  // namespace
