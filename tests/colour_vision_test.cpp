/*
 * Checks the colour-vision simulation against the reference tables in the machado namespace. At
 * severity 1 each vision's matrix must equal its table, and a severity between two tabulated steps
 * must mix them linearly. Normal vision, severity 0, negative severity and NaN must all give the
 * identity, and a severity above 1 must act as 1. Names must map to visions and back. seenColour
 * is checked against machado::seen, which decodes the 8-bit colour, multiplies it in linear light,
 * and is then encoded back here.
 */
#include "sheet/colour_vision.h"
#include "sheet/rgb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/machado_table.h"

namespace {

using sheet::Rgb;
using sheet::Vision;

// Compares all nine entries within 1e-9, so values computed in a different order still match. Each
// failure names its matrix, row and column.
void expectMatrix(const sheet::VisionMatrix& actual, const machado::Matrix& expected,
                  const std::string& what) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(actual[row][column], expected[row][column], 1e-9)
                << what << " row " << row << " column " << column;
        }
    }
}

TEST(VisionMatrix, FullSeverityIsThePapersTable) {
    expectMatrix(sheet::visionMatrix(Vision::Protanopia, 1.0), machado::kProtanopia, "protanopia");
    expectMatrix(sheet::visionMatrix(Vision::Deuteranopia, 1.0), machado::kDeuteranopia,
                 "deuteranopia");
    expectMatrix(sheet::visionMatrix(Vision::Tritanopia, 1.0), machado::kTritanopia, "tritanopia");
}

TEST(VisionMatrix, BetweenStepsIsTheLinearMixOfTheNeighbours) {
    expectMatrix(sheet::visionMatrix(Vision::Deuteranopia, 0.5), machado::kDeuteranomaly05, "0.5");
    expectMatrix(sheet::visionMatrix(Vision::Deuteranopia, 0.6), machado::kDeuteranomaly06, "0.6");
    // 0.57 lies seven tenths of the way from 0.5 to 0.6.
    machado::Matrix mix{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Counted from the 0.6 table, 0.57 is three tenths of the way back, so the 0.5 table
            // gets weight 1 - 0.7 = 0.3.
            mix[row][column] = 0.3 * machado::kDeuteranomaly05[row][column] +
                               0.7 * machado::kDeuteranomaly06[row][column];
        }
    }
    expectMatrix(sheet::visionMatrix(Vision::Deuteranopia, 0.57), mix, "0.57");
}

TEST(VisionMatrix, NormalVisionAndSeverityZeroAreTheIdentityAndSeverityIsLimited) {
    for (const Vision vision : sheet::kVisions) {
        const std::string name = sheet::visionName(vision);
        expectMatrix(sheet::visionMatrix(vision, 0.0), machado::kIdentity, name + " at 0");
        expectMatrix(sheet::visionMatrix(vision, -0.5), machado::kIdentity, name + " at -0.5");
        // NaN has to end up as the identity too, rather than spreading NaN into every entry of the
        // matrix.
        expectMatrix(sheet::visionMatrix(vision, NAN), machado::kIdentity, name + " at NaN");
    }
    expectMatrix(sheet::visionMatrix(Vision::Normal, 1.0), machado::kIdentity, "normal at 1");
    // A severity above 1 is limited to 1, so 7 gives exactly the full tritanopia table.
    expectMatrix(sheet::visionMatrix(Vision::Tritanopia, 7.0), machado::kTritanopia,
                 "tritanopia at 7");
}

TEST(VisionNames, EveryVisionHasItsNameAndBack) {
    EXPECT_STREQ(sheet::visionName(Vision::Normal), "normal");
    EXPECT_STREQ(sheet::visionName(Vision::Protanopia), "protanopia");
    EXPECT_STREQ(sheet::visionName(Vision::Deuteranopia), "deuteranopia");
    EXPECT_STREQ(sheet::visionName(Vision::Tritanopia), "tritanopia");
    for (const Vision vision : sheet::kVisions) {
        EXPECT_EQ(sheet::visionNamed(sheet::visionName(vision)), vision);
    }
    // The lookup is exact and case-sensitive: a capitalised name finds nothing, and so does a word
    // that names no single vision.
    EXPECT_EQ(sheet::visionNamed("Deuteranopia"), std::nullopt);
    EXPECT_EQ(sheet::visionNamed("all"), std::nullopt);
}

// The reference path to a channel: encode the linear value, scale it to 0-255 and round to nearest
// with halves away from zero, so an encoded 0.5 gives 127.5 and then 128.
int eightBit(double linear) {
    return static_cast<int>(std::lround(machado::encoded(linear) * 255));
}

// Colours seen through the full matrices: decoded, multiplied, limited to 0-1 (the negative
// blue of red under deuteranopia becomes 0) and encoded, all worked out here.
TEST(SeenColour, DecodesMultipliesLimitsAndEncodes) {
    struct Case {
        Vision vision;
        const machado::Matrix* matrix;
        Rgb colour;
    };
    for (const Case& c : {Case{Vision::Deuteranopia, &machado::kDeuteranopia, {255, 0, 0}},
                          Case{Vision::Deuteranopia, &machado::kDeuteranopia, {40, 200, 90}},
                          Case{Vision::Protanopia, &machado::kProtanopia, {0, 0, 255}},
                          Case{Vision::Protanopia, &machado::kProtanopia, {230, 120, 10}},
                          Case{Vision::Tritanopia, &machado::kTritanopia, {255, 0, 0}},
                          Case{Vision::Tritanopia, &machado::kTritanopia, {70, 60, 250}}}) {
        // The expected colour in linear light, computed from the 8-bit channels by the test's own
        // table code rather than by the code under test.
        const auto linear = machado::seen(*c.matrix, c.colour.red, c.colour.green, c.colour.blue);
        const Rgb seen = sheet::seenColour(sheet::visionMatrix(c.vision, 1.0), c.colour);
        const std::string what =
            std::string(sheet::visionName(c.vision)) + " of " + std::to_string(c.colour.red) + " " +
            std::to_string(c.colour.green) + " " + std::to_string(c.colour.blue);
        EXPECT_EQ(seen.red, eightBit(linear[0])) << what;
        EXPECT_EQ(seen.green, eightBit(linear[1])) << what;
        EXPECT_EQ(seen.blue, eightBit(linear[2])) << what;
    }
    // Red under deuteranopia: the blue row gives -0.011820, limited to 0.
    EXPECT_EQ(sheet::seenColour(sheet::visionMatrix(Vision::Deuteranopia, 1.0), {255, 0, 0}).blue,
              0);
}

TEST(SeenColour, NormalVisionChangesNoColourAndGreysStayGrey) {
    const sheet::VisionMatrix normal = sheet::visionMatrix(Vision::Normal, 1.0);
    // Steps v through 0, 15, …, 255 (255 = 17 × 15), so both ends of the range are covered. Green
    // runs the opposite way and blue is v/2 with integer division.
    for (int v = 0; v < 256; v += 15) {
        const Rgb colour{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                         static_cast<std::uint8_t>(v / 2)};
        // The identity must bring every 8-bit value back unchanged through decoding and encoding,
        // with no off-by-one from rounding.
        EXPECT_EQ(sheet::seenColour(normal, colour), colour);
    }
    // Every row of each full matrix sums to 1 within the table's rounding, so black and white
    // are seen as they are.
    for (const Vision vision : sheet::kVisions) {
        const sheet::VisionMatrix m = sheet::visionMatrix(vision, 1.0);
        EXPECT_EQ(sheet::seenColour(m, {0, 0, 0}), (Rgb{0, 0, 0}));
        EXPECT_EQ(sheet::seenColour(m, {255, 255, 255}), (Rgb{255, 255, 255}));
    }
}

}  // namespace
