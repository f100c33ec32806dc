#include "sheet/variant_likeness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "sheet/colour_space.h"
#include "sheet/sample_sheet.h"
#include "tests/machado_table.h"
#include "tests/release_test_folders.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using release_fixture::blankPaletteSheet;
using release_fixture::kPixels;
using sheet::VariantKind;
using sheet::Vision;

// A colour of variant `v` (palette index p) for colour c, varied over all three channels.
std::array<int, 3> colourOf(int p, int c) {
    return {(40 + 37 * p + 11 * c) % 256, (200 - 23 * p + 5 * c) % 256, (90 + 61 * p * c) % 256};
}

// Pixels: every byte 0x25 (palette 3, never shown differently), then `counts[c]` pixels of byte c
// in the sprite area (stored rows 300 on) and `block[c]` in the old-layout portrait block
// (stored rows 200-231, columns 80-127); `newBlock` pixels of byte 4 in the new-layout block.
Bytes weightedSheet(const std::array<int, 16>& counts, const std::array<int, 16>& block,
                    int newBlock = 0) {
    Bytes sheet = fixture::makeUniformSheet(0x25);
    std::fill(sheet.begin() + 54, sheet.begin() + 1078, std::uint8_t{0});
    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < 16; ++c) {
            const auto rgb = colourOf(p, c);
            fixture::setEntryColour(sheet, p, c, rgb[0], rgb[1], rgb[2]);
        }
    }
    std::size_t at = fixture::pixelOffset(300, 0);
    for (int c = 0; c < 16; ++c) {
        for (int n = 0; n < counts[c]; ++n) {
            sheet[at++] = static_cast<std::uint8_t>(c);
        }
    }
    int placed = 0;
    for (int c = 0; c < 16; ++c) {
        for (int n = 0; n < block[c]; ++n, ++placed) {
            sheet[fixture::pixelOffset(200 + placed / 48, 80 + placed % 48)] =
                static_cast<std::uint8_t>(c);
        }
    }
    for (int n = 0; n < newBlock; ++n) {
        sheet[fixture::pixelOffset(n / 48, 80 + n % 48)] = 4;
    }
    return sheet;
}

// The test's own distance: each colour decoded, through the table's matrix (not limited), into
// OKLab, and the weighted mean of the distances summed here.
double expectedDistance(const Bytes& sheet, const machado::Matrix& m, int paletteA, int paletteB,
                        const std::array<double, 16>& weights) {
    const auto lab = [&](int p, int c) {
        const std::size_t at = fixture::entryAt(p, c);
        const auto seen = machado::simulated(m, sheet[at + 2], sheet[at + 1], sheet[at]);
        return sheet::oklabOf(sheet::LinearRgb{seen[0], seen[1], seen[2]});
    };
    double sum = 0;
    double total = 0;
    for (int c = 1; c < 16; ++c) {
        const sheet::Oklab a = lab(paletteA, c);
        const sheet::Oklab b = lab(paletteB, c);
        sum += weights[c] * std::sqrt((a.lightness - b.lightness) * (a.lightness - b.lightness) +
                                      (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
        total += weights[c];
    }
    return sum / total;
}

const sheet::VariantPair* findPair(const sheet::VariantLikeness& likeness, VariantKind kind, int a,
                                   int b) {
    for (const sheet::VariantPair& pair : likeness.pairs) {
        if (pair.kind == kind && pair.a == a && pair.b == b) {
            return &pair;
        }
    }
    return nullptr;
}

const std::array<int, 16> kSpriteCounts = {500, 3, 0, 17, 250, 1, 0, 0, 40, 0, 9, 0, 0, 2, 0, 120};
const std::array<int, 16> kBlockCounts = {30, 0, 700, 0, 0, 6, 0, 0, 0, 0, 0, 11, 0, 0, 0, 5};

struct VisionCase {
    std::string name;
    Vision vision;
    const machado::Matrix* matrix;
    friend void PrintTo(const VisionCase& c, std::ostream* os) { *os << c.name; }
};

class Distances : public testing::TestWithParam<VisionCase> {};

// The S weights count a byte wherever it lies (both blocks included); the P weights only the
// old-layout block. Every pair of every kind, against the sums worked out here.
TEST_P(Distances, AreThePixelWeightedMeanOfTheSeenColours) {
    const VisionCase& v = GetParam();
    const int newBlockPixels = 13;
    const Bytes sheet = weightedSheet(kSpriteCounts, kBlockCounts, newBlockPixels);
    std::array<double, 16> spriteWeights{}, portraitWeights{};
    for (int c = 0; c < 16; ++c) {
        spriteWeights[c] = kSpriteCounts[c] + kBlockCounts[c] + (c == 4 ? newBlockPixels : 0);
        portraitWeights[c] = kBlockCounts[c];
    }
    const sheet::VariantLikeness likeness = sheet::CompareVariants(sheet.data(), v.vision);
    EXPECT_EQ(likeness.vision, v.vision);
    EXPECT_EQ(likeness.sprites, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(likeness.portraits, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(likeness.pairs.size(), 56u);
    for (int a = 1; a <= 8; ++a) {
        for (int b = a + 1; b <= 8; ++b) {
            const sheet::VariantPair* s = findPair(likeness, VariantKind::Sprite, a, b);
            const sheet::VariantPair* p = findPair(likeness, VariantKind::Portrait, a, b);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(s->distance,
                        expectedDistance(sheet, *v.matrix, a - 1, b - 1, spriteWeights), 1e-9)
                << "S" << a << " S" << b;
            EXPECT_NEAR(p->distance,
                        expectedDistance(sheet, *v.matrix, a + 7, b + 7, portraitWeights), 1e-9)
                << "P" << a << " P" << b;
            EXPECT_EQ(s->alike, s->distance < 0.04);
            EXPECT_EQ(p->alike, p->distance < 0.04);
        }
    }
    // The pairs come S first, then P, each by a then b.
    EXPECT_EQ(likeness.pairs.front().kind, VariantKind::Sprite);
    EXPECT_EQ(likeness.pairs[1].b, 3);
    EXPECT_EQ(likeness.pairs.back().kind, VariantKind::Portrait);
    EXPECT_EQ(likeness.pairs.back().a, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Likeness, Distances,
    testing::Values(VisionCase{"Normal", Vision::Normal, &machado::kIdentity},
                    VisionCase{"Protanopia", Vision::Protanopia, &machado::kProtanopia},
                    VisionCase{"Deuteranopia", Vision::Deuteranopia, &machado::kDeuteranopia},
                    VisionCase{"Tritanopia", Vision::Tritanopia, &machado::kTritanopia}),
    fixture::CaseName());

TEST(Distances, SeverityBetweenStepsUsesTheMixedMatrix) {
    const Bytes sheet = weightedSheet(kSpriteCounts, kBlockCounts);
    machado::Matrix mix{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            mix[row][column] = 0.5 * machado::kDeuteranomaly05[row][column] +
                               0.5 * machado::kDeuteranomaly06[row][column];
        }
    }
    std::array<double, 16> weights{};
    for (int c = 0; c < 16; ++c) {
        weights[c] = kSpriteCounts[c] + kBlockCounts[c];
    }
    const auto likeness = sheet::CompareVariants(sheet.data(), Vision::Deuteranopia, 0.55);
    EXPECT_NEAR(findPair(likeness, VariantKind::Sprite, 2, 6)->distance,
                expectedDistance(sheet, mix, 1, 5, weights), 1e-9);
}

// Only variants in use are paired, and a pair is alike strictly below the limit given.
TEST(AlikeFlags, FollowTheLimitAndOnlyVariantsInUsePair) {
    Bytes sheet = weightedSheet(kSpriteCounts, kBlockCounts);
    for (const int p : {1, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
        std::fill_n(sheet.begin() + static_cast<std::ptrdiff_t>(fixture::entryAt(p, 0)), 64, 0);
    }
    // S6 is S1 with colour 0 alone changed: the background does not count, so they are alike.
    for (int c = 1; c < 16; ++c) {
        const auto rgb = colourOf(0, c);
        fixture::setEntryColour(sheet, 5, c, rgb[0], rgb[1], rgb[2]);
    }
    const auto all = sheet::CompareVariants(sheet.data(), Vision::Normal);
    EXPECT_EQ(all.sprites, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(all.portraits, (std::vector<int>{1}));
    ASSERT_EQ(all.pairs.size(), 3u);
    EXPECT_EQ(findPair(all, VariantKind::Sprite, 1, 6)->distance, 0.0);
    EXPECT_TRUE(findPair(all, VariantKind::Sprite, 1, 6)->alike);

    const double d13 = findPair(all, VariantKind::Sprite, 1, 3)->distance;
    ASSERT_GT(d13, 0.0);
    EXPECT_FALSE(sheet::CompareVariants(sheet.data(), Vision::Normal, 1.0, d13).pairs[0].alike);
    EXPECT_TRUE(sheet::CompareVariants(sheet.data(), Vision::Normal, 1.0, std::nextafter(d13, 1.0))
                    .pairs[0]
                    .alike);
    // At limit 0 even identical colours are not alike.
    EXPECT_FALSE(findPair(sheet::CompareVariants(sheet.data(), Vision::Normal, 1.0, 0.0),
                          VariantKind::Sprite, 1, 6)
                     ->alike);
}

// Two saturated blues that protanopia's matrix takes below 0 in red: limited, both would be about
// 0.022 apart ("alike"); unlimited, as the distance is taken, they are 0.111 apart. The figures
// were worked out by hand from the published matrix and Ottosson's OKLab, outside this code.
TEST(Distances, AreTakenOnTheSimulationBeforeAnyLimit) {
    Bytes sheet = weightedSheet(kSpriteCounts, kBlockCounts);
    fixture::setEntryColour(sheet, 0, 1, 3, 9, 212);
    fixture::setEntryColour(sheet, 1, 1, 1, 49, 207);
    sheet::ColourWeights only{};
    only[1] = 1;
    const sheet::VisionMatrix protanopia = sheet::visionMatrix(Vision::Protanopia, 1.0);
    EXPECT_NEAR(sheet::variantDistance(sheet.data(), only, protanopia, VariantKind::Sprite, 1, 2),
                0.1113614051, 1e-8);
    // What is drawn is still limited to 0-1.
    const sheet::LinearRgb drawn =
        sheet::seenLinear(protanopia, sheet::linearOf(sheet::Rgb{3, 9, 212}));
    const sheet::LinearRgb model =
        sheet::simulatedLinear(protanopia, sheet::linearOf(sheet::Rgb{3, 9, 212}));
    EXPECT_LT(model.red, 0.0);
    EXPECT_EQ(drawn.red, 0.0);
    EXPECT_EQ(drawn.blue, model.blue);
}

struct SameCase {
    std::string name;
    std::array<int, 16> sprite;
    std::array<int, 16> block;
    sheet::SamePicture sameSprites;
    sheet::SamePicture samePortraits;
    friend void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }
};

class SamePictures : public testing::TestWithParam<SameCase> {};

// No pixel on palette 1, or only colour 0 on it: every file of that kind shows one picture, so
// its pairs look alike at distance 0 under any limit, and the report says so in those words.
TEST_P(SamePictures, MakeEveryPairOfTheirKindAlike) {
    const SameCase& c = GetParam();
    const Bytes sheet = weightedSheet(c.sprite, c.block);
    const auto likeness = sheet::CompareVariants(sheet.data(), Vision::Tritanopia, 1.0, 0.0);
    EXPECT_EQ(likeness.sameSprites, c.sameSprites);
    EXPECT_EQ(likeness.samePortraits, c.samePortraits);
    for (const sheet::VariantPair& pair : likeness.pairs) {
        const bool same = (pair.kind == VariantKind::Sprite ? c.sameSprites : c.samePortraits) !=
                          sheet::SamePicture::No;
        EXPECT_EQ(pair.alike, same);
        if (same) {
            EXPECT_EQ(pair.distance, 0.0);
        } else {
            EXPECT_GT(pair.distance, 0.0);
        }
    }
}

const std::array<int, 16> kNone{};
const std::array<int, 16> kOnlyZero = {40};
const std::array<int, 16> kSome = {40, 0, 0, 5};

INSTANTIATE_TEST_SUITE_P(
    Likeness, SamePictures,
    testing::Values(
        SameCase{"NoPixelOnPaletteOneAnywhere", kNone, kNone,
                 sheet::SamePicture::NoPixelOnPaletteOne, sheet::SamePicture::NoPixelOnPaletteOne},
        SameCase{"PortraitBlockOffPaletteOne", kSome, kNone, sheet::SamePicture::No,
                 sheet::SamePicture::NoPixelOnPaletteOne},
        SameCase{"OnlyTheBackground", kOnlyZero, kOnlyZero, sheet::SamePicture::OnlyBackground,
                 sheet::SamePicture::OnlyBackground},
        SameCase{"PortraitOnlyTheBackground", kSome, kOnlyZero, sheet::SamePicture::No,
                 sheet::SamePicture::OnlyBackground},
        SameCase{"BothShown", kSome, kSome, sheet::SamePicture::No, sheet::SamePicture::No}),
    fixture::CaseName());

TEST(SamePictures, TheReportSaysEveryFileWillShowTheSamePicture) {
    EXPECT_EQ(sheet::samePictureText(VariantKind::Sprite, sheet::SamePicture::NoPixelOnPaletteOne),
              "no pixel is on palette 1: every _S file will show the same picture");
    EXPECT_EQ(
        sheet::samePictureText(VariantKind::Portrait, sheet::SamePicture::NoPixelOnPaletteOne),
        "no pixel of the portrait block is on palette 1: every _P file will show the same picture");
    EXPECT_EQ(sheet::samePictureText(VariantKind::Sprite, sheet::SamePicture::OnlyBackground),
              "every pixel on palette 1 is colour 0, the background: every _S file will show the "
              "same picture");
    EXPECT_EQ(sheet::samePictureText(VariantKind::Portrait, sheet::SamePicture::No), "");
}

// The sample's costumes 6 and 7, blue and purple, under deuteranopia: alike by the sample's own
// pixels, and by any pixels at all on palette 1, since each of their colours 1-15 alone is
// closer than the limit. Under normal vision the sample tells them apart.
TEST(SampleSheet, CostumesSixAndSevenLookAlikeToDeuteranopes) {
    const Bytes sample = sheet::makeSampleSheet();
    const auto deuteranopia = sheet::CompareVariants(sample.data(), Vision::Deuteranopia);
    const sheet::VariantPair* pair = findPair(deuteranopia, VariantKind::Sprite, 6, 7);
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->alike) << pair->distance;
    const sheet::VisionMatrix m = sheet::visionMatrix(Vision::Deuteranopia, 1.0);
    for (int c = 1; c < 16; ++c) {
        sheet::ColourWeights only{};
        only[c] = 1;
        EXPECT_LT(sheet::variantDistance(sample.data(), only, m, VariantKind::Sprite, 6, 7), 0.04)
            << "colour " << c;
    }
    const auto normal = sheet::CompareVariants(sample.data(), Vision::Normal);
    EXPECT_FALSE(findPair(normal, VariantKind::Sprite, 6, 7)->alike);
}

}  // namespace
