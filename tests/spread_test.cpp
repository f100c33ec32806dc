/*
 * Checks the palette spread through sheet::spreadChange, sheet::Spread, sheet::defaultRamps,
 * sheet::singleColours and sheet::requestProblem against the hand-drawn sheets and the separate
 * measures of spread_fixture. The parameterised suites run once per lightness rule: they check
 * which bytes may change, that kept colours copy the base, how lightness offsets behave colour by
 * colour or ramp by ramp, that ramps keep their lightness order and hue steps, and that the
 * four-vision distance beats the turned baseline by set ratios. Other tests pin the output to a
 * golden hash and check the found ramps, the refusal message and the naming of bad requests.
 */
#include "sheet/spread/spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/palette_variants.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_error.h"
#include "tests/spread_fixture.h"

namespace {

using fixture::Bytes;
using sheet::LightnessRule;
using sheet::SpreadRequest;
using spread_fixture::colourAt;
using spread_fixture::labOf8;

// Works on a copy, so one input sheet can be spread again with another request.
Bytes spread(const Bytes& sheet, const SpreadRequest& request) {
    Bytes result = sheet;
    sheet::spreadChange(request).apply(result);
    return result;
}

// Palette indices 0-7, that is palettes 1-8: the base and its seven costumes.
const std::vector<int> kCostumes = {0, 1, 2, 3, 4, 5, 6, 7};

// Angular gap between two hues in degrees: 350 and 10 give fmod 340, then min(340, 20) = 20.
double hueGap(double x, double y) {
    double d = std::fmod(std::fabs(x - y), 360.0);
    return std::min(d, 360.0 - d);
}

struct RuleCase {
    std::string name;
    LightnessRule rule;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

class SpreadRules : public testing::TestWithParam<RuleCase> {};

// On the knight with ramps given and colours 0, 1 and 15 kept: only the colours of palettes 2-8
// change, the kept colours are the base's byte for byte, and the lightness rule holds colour by
// colour (keep) or ramp by ramp (shift), measured on the bytes written.
TEST_P(SpreadRules, KeepWhatTheyPromise) {
    const Bytes knight = spread_fixture::handDrawnSheets()[0].bytes;
    SpreadRequest request;
    request.keptColours = {0, 1, 15};
    request.ramps = {{2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11}, {12, 13, 14}};
    request.lightness = GetParam().rule;
    const Bytes result = spread(knight, request);
    // Outside the colour bytes of palettes 2-8 every byte must match: header, pixels, palettes 1
    // and 9-16, and the fourth byte of each entry.
    for (std::size_t at = 0; at < knight.size(); ++at) {
        const bool filledColour = at >= fixture::entryAt(1, 0) && at < fixture::entryAt(8, 0) &&
                                  (at - fixture::entryAt(0, 0)) % 4 != 3;
        if (!filledColour) {
            ASSERT_EQ(result[at], knight[at]) << "byte " << at;
        }
    }
    for (int p = 1; p < 8; ++p) {
        for (const int c : {0, 1, 15}) {
            EXPECT_EQ(colourAt(result, p, c), colourAt(knight, 0, c)) << p << " " << c;
        }
        for (const sheet::Ramp& ramp : request.ramps) {
            // low starts at 1 and high at -1, so the first colour's offset sets both.
            double low = 1, high = -1;
            for (const int c : ramp) {
                const auto b = colourAt(knight, 0, c);
                const auto n = colourAt(result, p, c);
                const double offset = labOf8(n[0], n[1], n[2]).l - labOf8(b[0], b[1], b[2]).l;
                low = std::min(low, offset);
                high = std::max(high, offset);
            }
            if (GetParam().rule == LightnessRule::Keep) {
                // Keep: every colour's lightness moves by at most 0.01.
                EXPECT_LE(std::max(-low, high), 0.01) << "palette " << p + 1;
            } else {
                // One offset within 0.15 that every colour's offset is within 0.005 of.
                EXPECT_LE(high - low, 0.01) << "palette " << p + 1;
                // A common offset t exists if [high - 0.005, low + 0.005] meets [-0.15, 0.15]:
                // offsets 0.148 to 0.152 give max(0.147, -0.15) = 0.147 <= min(0.153, 0.15) =
                // 0.15.
                EXPECT_LE(std::max(high - 0.005, -0.15), std::min(low + 0.005, 0.15))
                    << "palette " << p + 1;
            }
        }
    }
}

// Every ramp keeps its lightness order and, where its colours have colour enough to have a
// hue, its hue steps.
TEST_P(SpreadRules, RampsKeepTheirOrderAndHueSteps) {
    const Bytes mage = spread_fixture::handDrawnSheets()[1].bytes;
    SpreadRequest request;
    request.ramps = {{2, 3}, {4, 5, 6, 7}, {8, 9}, {10, 11, 12, 13}, {14, 15}};
    request.lightness = GetParam().rule;
    const Bytes result = spread(mage, request);
    for (int p = 1; p < 8; ++p) {
        for (const sheet::Ramp& ramp : request.ramps) {
            for (std::size_t i = 1; i < ramp.size(); ++i) {
                const auto b0 = colourAt(mage, 0, ramp[i - 1]), b1 = colourAt(mage, 0, ramp[i]);
                const auto n0 = colourAt(result, p, ramp[i - 1]), n1 = colourAt(result, p, ramp[i]);
                const auto lb0 = labOf8(b0[0], b0[1], b0[2]), lb1 = labOf8(b1[0], b1[1], b1[2]);
                const auto ln0 = labOf8(n0[0], n0[1], n0[2]), ln1 = labOf8(n1[0], n1[1], n1[2]);
                // Neighbouring colours of a ramp must keep their lightness order in every costume.
                EXPECT_EQ(lb0.l < lb1.l, ln0.l < ln1.l) << "palette " << p + 1;
                const auto chroma = [](const spread_fixture::Lab& x) {
                    return std::hypot(x.a, x.b);
                };
                // Hue is only compared when all four colours have chroma above 0.05, since near
                // grey the hue angle can swing widely.
                if (std::min({chroma(ln0), chroma(ln1), chroma(lb0), chroma(lb1)}) > 0.05) {
                    const double before = hueOf(lb1) - hueOf(lb0);
                    const double after = hueOf(ln1) - hueOf(ln0);
                    EXPECT_LT(hueGap(before, after), 5.0) << "palette " << p + 1;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spread, SpreadRules,
                         testing::Values(RuleCase{"Keep", LightnessRule::Keep},
                                         RuleCase{"Shift", LightnessRule::Shift}),
                         fixture::CaseName());

// Taken on Linux x86-64 from the rogue with the default request.
constexpr std::uint64_t kGoldenRogue = 0x70e3f922aec9d559ULL;

// 64-bit FNV-1a with its standard offset basis and prime, hashing every byte in order.
std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ULL;
    }
    return hash;
}

// The same seed gives the same bytes, here and on every platform (the hash was taken on Linux
// and is checked in the Windows suite too); another seed other bytes.
TEST(SpreadSeeds, GiveTheSameResultEverywhere) {
    const Bytes rogue = spread_fixture::handDrawnSheets()[2].bytes;
    SpreadRequest request;
    const Bytes first = spread(rogue, request);
    // The same request twice gives the same bytes; with seed 2 the bytes must differ.
    EXPECT_EQ(spread(rogue, request), first);
    EXPECT_EQ(fnv1a(first), kGoldenRogue) << std::hex << fnv1a(first);
    request.seed = 2;
    EXPECT_NE(spread(rogue, request), first);
}

// The found ramps: runs of neighbouring colours of hues within 40 degrees (or all greys) whose
// lightness rises or falls all along; kept colours break them.
TEST(DefaultRamps, AreRunsOfLikeHueAndMonotoneLightness) {
    sheet::PaletteColours base{};
    const int rgb[16][3] = {{255, 0, 255},  {20, 20, 20},  {250, 214, 180}, {226, 170, 130},
                            {180, 120, 90}, {90, 90, 90},  {150, 150, 150}, {40, 60, 200},
                            {60, 90, 230},  {50, 70, 215}, {200, 40, 40},   {150, 30, 30},
                            {90, 200, 90},  {60, 150, 60}, {30, 100, 30},   {230, 200, 40}};
    for (int c = 0; c < 16; ++c) {
        base[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(rgb[c][0]),
                                             static_cast<std::uint8_t>(rgb[c][1]),
                                             static_cast<std::uint8_t>(rgb[c][2])};
    }
    // 1 (black) and 5-6 (greys) are greys, 2-4 skin, 7-8 blue rising, 9 falls back, 10-11 red,
    // 12-14 green falling, 15 yellow alone.
    EXPECT_EQ(sheet::defaultRamps(base, {0}),
              (std::vector<sheet::Ramp>{{2, 3, 4}, {5, 6}, {7, 8}, {10, 11}, {12, 13, 14}}));
    // Keeping colour 3 splits 2-4, and 2 and 4 alone form no ramp, so both drop out.
    EXPECT_EQ(sheet::defaultRamps(base, {0, 3}),
              (std::vector<sheet::Ramp>{{5, 6}, {7, 8}, {10, 11}, {12, 13, 14}}));
    // Colours in no ramp and not kept: here every colour but 0, 15 and the ramp 2-4.
    EXPECT_EQ(sheet::singleColours({{2, 3, 4}}, {0, 15}),
              (std::vector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

struct GoalCase {
    std::string name;
    LightnessRule rule;
    double median;
    double least;
};

void PrintTo(const GoalCase& c, std::ostream* out) {
    *out << c.name;
}

class SpreadGoals : public testing::TestWithParam<GoalCase> {};

// On sheets the benchmark did not draw, the smallest four-vision distance, summed here from the
// published matrices, beats the 45-degree baseline by the goals.
TEST_P(SpreadGoals, BeatTheTurnedBaseline) {
    std::vector<double> ratios;
    for (const spread_fixture::HandSheet& hand : spread_fixture::handDrawnSheets()) {
        SpreadRequest request;
        request.lightness = GetParam().rule;
        const double baseline =
            spread_fixture::smallestDistance(spread_fixture::turnedBaseline(hand.bytes), kCostumes);
        const double found =
            spread_fixture::smallestDistance(spread(hand.bytes, request), kCostumes);
        // found / baseline per sheet; each sheet must reach the case's least ratio.
        ratios.push_back(found / baseline);
        EXPECT_GE(found / baseline, GetParam().least) << hand.name;
    }
    std::sort(ratios.begin(), ratios.end());
    // With five sheets the sorted ratio at index 2 is the median.
    EXPECT_GE(ratios[ratios.size() / 2], GetParam().median);
}

INSTANTIATE_TEST_SUITE_P(Spread, SpreadGoals,
                         testing::Values(GoalCase{"Keep", LightnessRule::Keep, 4.0, 2.5},
                                         GoalCase{"Shift", LightnessRule::Shift, 7.0, 5.0}),
                         fixture::CaseName());

// The sample sheet's one ramp of fifteen shades: every pair of costumes at least 0.055 apart with
// lightness kept and 0.115 shifted.
TEST(SpreadSample, PartsEveryPairOfCostumes) {
    const Bytes sample = sheet::makeSampleSheet();
    SpreadRequest request;
    EXPECT_GE(spread_fixture::smallestDistance(spread(sample, request), kCostumes), 0.055);
    request.lightness = LightnessRule::Shift;
    EXPECT_GE(spread_fixture::smallestDistance(spread(sample, request), kCostumes), 0.115);
}

TEST(SpreadRefusals, SayWhyEveryCostumeLooksTheSame) {
    const Bytes off = fixture::makeUniformSheet(0x35);
    // messageOf runs the call and returns the text of the error it raises, which must start with
    // the file name given.
    const std::string message =
        fixture::messageOf([&] { sheet::Spread(off.data(), SpreadRequest{}, "a.bmp"); });
    EXPECT_EQ(
        message.rfind("a.bmp: no pixel is on palette 1: every costume shows the same picture", 0),
        0u)
        << message;
}

struct ProblemCase {
    std::string name;
    SpreadRequest request;
    std::string problem;
};

void PrintTo(const ProblemCase& c, std::ostream* out) {
    *out << c.name;
}

class RequestProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(RequestProblems, NameTheBadValue) {
    // The default request must give the empty problem text; every other case one exact message.
    EXPECT_EQ(sheet::requestProblem(GetParam().request), GetParam().problem);
}

// Starts from a default request and applies one change; captureless lambdas convert to this
// function pointer.
SpreadRequest with(void (*change)(SpreadRequest&)) {
    SpreadRequest r;
    change(r);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Spread, RequestProblems,
    testing::Values(ProblemCase{"Defaults", SpreadRequest{}, ""},
                    ProblemCase{"BaseInside", with([](SpreadRequest& r) {
                                    // Palette 1 is the base, so asking to fill it is a problem
                                    // even with palette 2 valid beside it.
                                    r.into = {1, 2};
                                }),
                                "filled palette 1 is the base palette"},
                    ProblemCase{"ColourOutside",
                                with([](SpreadRequest& r) { r.keptColours = {16}; }),
                                "kept colour 16 is not a colour 0-15"},
                    ProblemCase{"PaletteOutside", with([](SpreadRequest& r) { r.into = {17}; }),
                                "filled palette 17 is not a palette 1-16"},
                    ProblemCase{"OtherKind", with([](SpreadRequest& r) { r.into = {9}; }),
                                "filled palette 9 is not one of the costumes' palettes 1-8"},
                    ProblemCase{"Overlap", with([](SpreadRequest& r) {
                                    // Colour 3 ends one ramp and starts the next, so it belongs to
                                    // two ramps.
                                    r.ramps = {{1, 2, 3}, {3, 4}};
                                }),
                                "ramps overlap: colour 3 is in two ramps"},
                    ProblemCase{"KeptAndFilled", with([](SpreadRequest& r) {
                                    // Palette 3 appears in both into and keptCostumes.
                                    r.into = {2, 3};
                                    r.keptCostumes = {3};
                                }),
                                "palette 3 is both kept and filled"}),
    fixture::CaseName());

}  // namespace
