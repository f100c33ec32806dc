/*
 * Checks sheet's colour conversions: sRGB to OKLab against published figures, OKLab to its polar
 * OKLCH form and back, the sRGB transfer curve at points worked by hand, and an 8-bit round trip
 * of every sRGB colour. The gamut tests take OKLCH colours that lie outside sRGB. They check that
 * mapIntoSrgbGamut and rgbOf keep lightness and hue while lowering chroma to the gamut edge, which
 * clipping each linear channel does not do. Every test calls the library functions directly and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "sheet/colour_space.h"
#include "sheet/rgb.h"
#include "tests/sheet_fixture.h"

namespace {

using sheet::Oklab;
using sheet::Oklch;
using sheet::Rgb;

// --- Published reference values ----------------------------------------------------------------

// OKLab of the sRGB primaries, white and black as Björn Ottosson and the CSS colour module
// publish them (four or five decimals).
struct Reference {
    std::string name;
    Rgb colour;
    // Given to four decimals, which is why the comparison allows 1e-4.
    Oklab expected;
    friend void PrintTo(const Reference& c, std::ostream* os) { *os << c.name; }
};

class PublishedOklab : public testing::TestWithParam<Reference> {};

TEST_P(PublishedOklab, MatchesTheReference) {
    // One unit in the fourth decimal, the precision of the reference values.
    constexpr double kTolerance = 1e-4;
    const Oklab lab = sheet::oklabOf(GetParam().colour);
    EXPECT_NEAR(lab.lightness, GetParam().expected.lightness, kTolerance);
    EXPECT_NEAR(lab.a, GetParam().expected.a, kTolerance);
    EXPECT_NEAR(lab.b, GetParam().expected.b, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(, PublishedOklab,
                         testing::Values(Reference{"White", {255, 255, 255}, {1.0, 0.0, 0.0}},
                                         Reference{"Black", {0, 0, 0}, {0.0, 0.0, 0.0}},
                                         Reference{"Red", {255, 0, 0}, {0.6280, 0.2249, 0.1258}},
                                         Reference{"Green", {0, 255, 0}, {0.8664, -0.2339, 0.1795}},
                                         Reference{
                                             "Blue", {0, 0, 255}, {0.4520, -0.0325, -0.3115}}),
                         fixture::CaseName());

// OKLCH of the primaries as published: red 0.6280 0.2577 29.23, green 0.8664 0.2948 142.50,
// blue 0.4520 0.3132 264.05.
TEST(Oklch, PolarFormOfThePrimariesMatchesTheReference) {
    struct Case {
        Rgb colour;
        double lightness, chroma, hue;
    };
    for (const Case& c :
         {Case{{255, 0, 0}, 0.6280, 0.2577, 29.23}, Case{{0, 255, 0}, 0.8664, 0.2948, 142.50},
          Case{{0, 0, 255}, 0.4520, 0.3132, 264.05}}) {
        const Oklch lch = sheet::oklchOf(sheet::oklabOf(c.colour));
        EXPECT_NEAR(lch.lightness, c.lightness, 1e-4);
        EXPECT_NEAR(lch.chroma, c.chroma, 1e-4);
        // Hue is published to two decimals of a degree, so it is allowed 0.01.
        EXPECT_NEAR(lch.hue, c.hue, 0.01);
    }
}

TEST(Oklch, HueIsInZeroTo360AndTheFormsConvertBothWays) {
    // b < 0, a > 0: the angle is in the fourth quadrant, 315 degrees, not -45.
    const Oklch lch = sheet::oklchOf(Oklab{0.5, 0.1, -0.1});
    // atan2(-0.1, 0.1) is -45 degrees, which becomes 315 once shifted into 0 to 360.
    EXPECT_NEAR(lch.hue, 315.0, 1e-9);
    // Chroma is the length of (a, b): sqrt(0.1² + 0.1²) = sqrt(0.02), about 0.1414.
    EXPECT_NEAR(lch.chroma, std::sqrt(0.02), 1e-12);
    // Converting back must return the same a and b to rounding error, which also checks the sign
    // of b.
    const Oklab back = sheet::oklabOf(lch);
    EXPECT_NEAR(back.lightness, 0.5, 1e-12);
    EXPECT_NEAR(back.a, 0.1, 1e-12);
    EXPECT_NEAR(back.b, -0.1, 1e-12);
}

// The sRGB transfer curve at points worked out by hand from its definition.
TEST(TransferCurve, MatchesTheDefinition) {
    // 10/255 is below the knee: linear = (10/255) / 12.92.
    EXPECT_NEAR(sheet::linearOfChannel(10), 10.0 / 255.0 / 12.92, 1e-15);
    // 128/255: ((128/255 + 0.055) / 1.055)^2.4 = 0.2158605 (to seven places).
    EXPECT_NEAR(sheet::linearOfChannel(128), 0.2158605, 1e-7);
    // Exact equality holds here because 0 / 255 / 12.92 is exactly 0.
    EXPECT_EQ(sheet::linearOfChannel(0), 0.0);
    EXPECT_NEAR(sheet::linearOfChannel(255), 1.0, 1e-15);
    // The inverse of the 128 case above: 0.2158605 encodes back to 128/255.
    EXPECT_NEAR(sheet::encodedOfChannel(0.2158605), 128.0 / 255.0, 1e-7);
    // 0.001 is below the 0.0031308 knee, so it is only scaled: 12.92 × 0.001 = 0.01292.
    EXPECT_NEAR(sheet::encodedOfChannel(0.001), 0.01292, 1e-12);
}

// --- Every sRGB colour through OKLab and back ---------------------------------------------------

// All 16 777 216 colours, no sampling.
TEST(RoundTrip, EverySrgbColourComesBackWithinOneStep) {
    // worst is the largest per-channel difference seen; exact counts the colours that return
    // unchanged.
    int worst = 0;
    long exact = 0;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                const Rgb colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b)};
                const Rgb back = sheet::rgbOf(sheet::oklabOf(colour));
                // A colour's step is its worst single channel; for example, (10, 20, 30) back as
                // (10, 21, 30) has step 1.
                const int step = std::max(
                    {std::abs(back.red - r), std::abs(back.green - g), std::abs(back.blue - b)});
                worst = std::max(worst, step);
                exact += step == 0 ? 1 : 0;
                // Stops at the first colour off by more than one, so one bad region cannot report
                // millions of failures.
                if (step > 1) {
                    ADD_FAILURE() << r << " " << g << " " << b << " came back as " << int{back.red}
                                  << " " << int{back.green} << " " << int{back.blue};
                    return;
                }
            }
        }
    }
    EXPECT_LE(worst, 1);
    // Records how many colours came back exactly as a test property in the results, without
    // asserting on it.
    RecordProperty("exact", std::to_string(exact));
}

// --- Gamut mapping -----------------------------------------------------------------------------

// Colours that sRGB cannot show: too much chroma for their lightness and hue.
struct OutOfGamut {
    std::string name;
    Oklch colour;
    friend void PrintTo(const OutOfGamut& c, std::ostream* os) { *os << c.name; }
};

class OutOfGamutMapping : public testing::TestWithParam<OutOfGamut> {};

// The shorter way round the hue circle; for 359 and 1, fmod gives 358, and the result is 360 − 358
// = 2.
double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST_P(OutOfGamutMapping, ReducesChromaOnlyAndStaysAtTheGamutEdge) {
    const Oklch wanted = GetParam().colour;
    // A precondition of each case: a colour already inside sRGB would test nothing here.
    ASSERT_FALSE(sheet::inSrgbGamut(sheet::oklabOf(wanted))) << "the case must leave sRGB";

    const Oklch mapped = sheet::oklchOf(sheet::mapIntoSrgbGamut(sheet::oklabOf(wanted)));
    EXPECT_TRUE(sheet::inSrgbGamut(sheet::oklabOf(mapped)));
    EXPECT_NEAR(mapped.lightness, wanted.lightness, 1e-9);
    EXPECT_LT(hueDistance(mapped.hue, wanted.hue), 1e-6);
    EXPECT_LT(mapped.chroma, wanted.chroma);
    // Chroma stays well above zero, so the mapping did not fall back to grey.
    EXPECT_GT(mapped.chroma, 0.02);
    // The largest chroma that fits: a little more leaves the gamut.
    EXPECT_FALSE(sheet::inSrgbGamut(
        sheet::oklabOf(Oklch{mapped.lightness, mapped.chroma + 1e-4, mapped.hue})));

    // The 8-bit result keeps lightness and hue up to its rounding.
    const Oklch rounded = sheet::oklchOf(sheet::oklabOf(sheet::rgbOf(wanted)));
    // Rounding to 8 bits moves the colour slightly, so lightness gets 0.005 and hue 1.5 degrees.
    EXPECT_NEAR(rounded.lightness, wanted.lightness, 0.005);
    EXPECT_LT(hueDistance(rounded.hue, wanted.hue), 1.5);
}

INSTANTIATE_TEST_SUITE_P(, OutOfGamutMapping,
                         testing::Values(OutOfGamut{"VividGreen", {0.70, 0.40, 150.0}},
                                         OutOfGamut{"DeepRed", {0.50, 0.30, 25.0}},
                                         OutOfGamut{"BrightYellow", {0.93, 0.30, 105.0}},
                                         OutOfGamut{"DarkBlue", {0.30, 0.30, 265.0}},
                                         OutOfGamut{"Magenta", {0.60, 0.50, 330.0}},
                                         OutOfGamut{"PaleCyan", {0.85, 0.25, 200.0}}),
                         fixture::CaseName());

// The sRGB encoding of a linear channel clipped to 0-1 on its own, written out here.
int clippedChannel(double linear) {
    // Clamps each channel by itself, then applies the sRGB encoding; linear 1.0 gives 1.055 −
    // 0.055 = 1, which is 255.
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(255.0 * encoded));
}

TEST(GamutMapping, IsNotChannelClipping) {
    // A vivid green: clipping each channel turns it towards yellow, mapping keeps its hue.
    const Oklch wanted{0.70, 0.40, 150.0};
    const sheet::LinearRgb linear = sheet::linearOf(sheet::oklabOf(wanted));
    // A negative red channel proves the colour is out of gamut, so clipping changes it.
    ASSERT_LT(linear.red, 0.0);
    const Rgb clipped{static_cast<std::uint8_t>(clippedChannel(linear.red)),
                      static_cast<std::uint8_t>(clippedChannel(linear.green)),
                      static_cast<std::uint8_t>(clippedChannel(linear.blue))};
    const Rgb mapped = sheet::rgbOf(wanted);
    EXPECT_NE(mapped, clipped);
    const double clippedHue = sheet::oklchOf(sheet::oklabOf(clipped)).hue;
    const double mappedHue = sheet::oklchOf(sheet::oklabOf(mapped)).hue;
    EXPECT_LT(hueDistance(mappedHue, wanted.hue), 1.5);
    // Clipping moves the hue by more than 3 degrees, while mapping stays within the 1.5 that
    // rounding allows.
    EXPECT_GT(hueDistance(clippedHue, wanted.hue), 3.0);
}

TEST(GamutMapping, LightnessBeyondWhiteOrBlackBecomesWhiteOrBlack) {
    // Lightness above 1 or below 0 has no chroma that fits, so it ends at white or black whatever
    // its hue.
    EXPECT_EQ(sheet::rgbOf(Oklch{1.2, 0.1, 40.0}), (Rgb{255, 255, 255}));
    EXPECT_EQ(sheet::rgbOf(Oklch{-0.1, 0.1, 40.0}), (Rgb{0, 0, 0}));
}

TEST(GamutMapping, LeavesColoursInsideTheGamutAlone) {
    const Oklab inside = sheet::oklabOf(Rgb{200, 120, 40});
    const Oklab mapped = sheet::mapIntoSrgbGamut(inside);
    // Compared with EXPECT_EQ, not EXPECT_NEAR: an in-gamut colour must pass through bit for bit.
    EXPECT_EQ(mapped.lightness, inside.lightness);
    EXPECT_EQ(mapped.a, inside.a);
    EXPECT_EQ(mapped.b, inside.b);
}

}  // namespace
