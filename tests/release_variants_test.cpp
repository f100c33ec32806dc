#include "sheet/release_variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sheet/portrait_band.h"
#include "sheet/release_export.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/release_test_folders.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using namespace release_fixture;
using sheet::VariantKind;

// A sheet whose header fields, colour table and pixels all differ from the plain fixture's, so
// that a byte taken from the wrong place shows.
Bytes variedSheet() {
    Bytes bytes = fixture::makeSheet();
    fixture::setLe32(bytes, 34, 124928);
    fixture::setLe32(bytes, 38, 2835);
    fixture::setLe32(bytes, 46, 256);
    for (std::size_t i = kPixels; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bytes[i] * 7 + 3);
    }
    for (std::size_t i = kTable; i < kPixels; ++i) {
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ 0x3C);
    }
    return bytes;
}

TEST(ReleaseVariants, SpriteVariantsAreTheExportsBytes) {
    const Bytes sheet = variedSheet();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(sheet::SpriteVariant(sheet.data(), n), expectedSpriteFile(sheet, n - 1))
            << "S" << n;
    }
}

TEST(ReleaseVariants, PortraitVariantsAreTheExportsBytes) {
    const Bytes sheet = variedSheet();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(sheet::PortraitVariant(sheet.data(), n), expectedPortraitFile(sheet, n + 7))
            << "P" << n;
    }
}

TEST(ReleaseVariants, PalettesAndNamesOfTheVariants) {
    EXPECT_EQ(sheet::variantPalette(VariantKind::Sprite, 1), 0);
    EXPECT_EQ(sheet::variantPalette(VariantKind::Sprite, 8), 7);
    EXPECT_EQ(sheet::variantPalette(VariantKind::Portrait, 1), 8);
    EXPECT_EQ(sheet::variantPalette(VariantKind::Portrait, 8), 15);
    EXPECT_STREQ(sheet::variantLetter(VariantKind::Sprite), "S");
    EXPECT_STREQ(sheet::variantLetter(VariantKind::Portrait), "P");
    EXPECT_EQ(sheet::variantFileSize(VariantKind::Sprite), kSheetSize);
    EXPECT_EQ(sheet::variantFileSize(VariantKind::Portrait), kPortraitSize);
    const Bytes sheet = fixture::makeSheet();
    for (const int n : {0, 9, -1}) {
        EXPECT_THROW(sheet::variantPalette(VariantKind::Sprite, n), sheet::SheetError) << n;
        EXPECT_THROW(sheet::SpriteVariant(sheet.data(), n), sheet::SheetError) << n;
        EXPECT_THROW(sheet::PortraitVariant(sheet.data(), n), sheet::SheetError) << n;
    }
}

// A palette is in use when one of its 64 bytes is neither 0 nor 255.
TEST(ReleaseVariants, VariantsInUseFollowTheirPalettes) {
    Bytes sheet = blankPaletteSheet();
    sheet = withPaletteByte(sheet, 1, 0, 1);     // S2
    sheet = withPaletteByte(sheet, 4, 63, 128);  // S5, by its last reserved byte
    sheet = withPaletteByte(sheet, 9, 10, 254);  // P2
    sheet = withPaletteByte(sheet, 15, 0, 7);    // P8
    for (std::size_t b = 0; b < kPaletteSize; ++b) {
        sheet[paletteAt(6) + b] = 255;  // S7: only 255, not in use
    }
    EXPECT_EQ(sheet::VariantsInUse(sheet.data(), VariantKind::Sprite), (std::vector<int>{2, 5}));
    EXPECT_EQ(sheet::VariantsInUse(sheet.data(), VariantKind::Portrait), (std::vector<int>{2, 8}));
    EXPECT_TRUE(sheet::VariantInUse(sheet.data(), VariantKind::Portrait, 8));
    EXPECT_FALSE(sheet::VariantInUse(sheet.data(), VariantKind::Sprite, 7));
    EXPECT_TRUE(sheet::VariantsInUse(blankPaletteSheet().data(), VariantKind::Sprite).empty());
}

// What the export writes is what the variants give for the same bytes: each file in the
// release folder against the in-memory variant of the sheet it was made from.
TEST(ReleaseVariants, TheExportWritesTheVariantsInUse) {
    WorkFolder folder;
    Bytes demo = variedSheet();
    for (const int p : {2, 5}) {
        std::fill_n(demo.begin() + static_cast<std::ptrdiff_t>(paletteAt(p)), kPaletteSize, 0);
    }
    const Bytes raw = fixture::makeSheet();
    fixture::writeBytes(folder.demo("hero.bmp"), demo);
    fixture::writeBytes(folder.raw("hero.bmp"), raw);
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    sheet::BuildRelease(state, folder.demoFolder());

    std::vector<std::string> expected;
    for (const int n : sheet::VariantsInUse(demo.data(), VariantKind::Sprite)) {
        const std::string name = "hero_S" + std::to_string(n) + ".bmp";
        expected.push_back(name);
        EXPECT_EQ(fixture::readBytes(folder.release(name)), sheet::SpriteVariant(demo.data(), n))
            << name;
    }
    for (const int n : sheet::VariantsInUse(raw.data(), VariantKind::Portrait)) {
        const std::string name = "hero_P" + std::to_string(n) + ".bmp";
        expected.push_back(name);
        EXPECT_EQ(fixture::readBytes(folder.release(name)), sheet::PortraitVariant(raw.data(), n))
            << name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected.size(), 14u);
    EXPECT_EQ(folder.entries("release"), expected);
}

}  // namespace

namespace {

// `sheet` with its portrait band moved to the new layout, as the layout's rows say: stored rows
// 200-231 to 0-31, rows 0-199 to 32-231.
Bytes movedToNewLayout(const Bytes& sheet) {
    Bytes moved = sheet;
    const auto row = [](int r) { return static_cast<std::ptrdiff_t>(kPixels + 256 * r); };
    std::copy(sheet.begin() + row(200), sheet.begin() + row(232), moved.begin() + row(0));
    std::copy(sheet.begin() + row(0), sheet.begin() + row(200), moved.begin() + row(32));
    return moved;
}

// `sheet` with every pixel of stored rows first to first + 31, columns from to to - 1, `pixel`.
Bytes drawn(Bytes sheet, int first, int from, int to, std::uint8_t pixel) {
    for (int row = first; row < first + 32; ++row) {
        for (int column = from; column < to; ++column) {
            sheet[fixture::pixelOffset(row, column)] = pixel;
        }
    }
    return sheet;
}

// A sheet is taken to be in the new layout only when its rows 0-31 hold a portrait alone (drawn
// inside columns 80-127, colour 0 elsewhere) and rows 200-231 do not; the palette bits are no
// part of it.
TEST(PortraitBand, TheNewLayoutIsAPortraitAloneInRowsZeroToThirtyOne) {
    const Bytes sample = sheet::makeSampleSheet();
    const Bytes blank = fixture::makeUniformSheet(0x00);
    struct Case {
        const char* name;
        Bytes sheet;
        bool newLayout;
    };
    const Case cases[] = {
        {"the sample, in the old layout", sample, false},
        {"the sample moved to the new layout", movedToNewLayout(sample), true},
        {"the sample moved twice", movedToNewLayout(movedToNewLayout(sample)), false},
        {"a blank sheet", blank, false},
        {"a portrait alone in rows 0-31", drawn(blank, 0, 80, 128, 0x05), true},
        {"the same on palette 9", drawn(blank, 0, 80, 128, 0x85), true},
        {"rows 0-31 drawn in colour 0 of palette 9", drawn(blank, 0, 80, 128, 0x80), false},
        {"rows 0-31 drawn past the block", drawn(blank, 0, 80, 129, 0x05), false},
        {"rows 0-31 drawn before the block", drawn(blank, 0, 79, 128, 0x05), false},
        {"a portrait alone in both bands",
         drawn(drawn(blank, 0, 80, 128, 0x05), 200, 80, 128, 0x05), false},
        {"rows 200-231 drawn past the block",
         drawn(drawn(blank, 0, 80, 128, 0x05), 200, 0, 256, 0x05), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheet::PortraitBandInNewLayout(c.sheet.data()), c.newLayout) << c.name;
    }
}

}  // namespace
