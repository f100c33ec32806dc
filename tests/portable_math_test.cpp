#include "sheet/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "tests/sheet_fixture.h"

namespace {

namespace portable = sheet::portable;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The distance of `got` from the exact `want`, in units in the last place of the double nearest
// to `want`.
double ulpsFrom(double got, long double want) {
    const double nearest = static_cast<double>(want);
    const double unit =
        std::nextafter(std::fabs(nearest), std::numeric_limits<double>::infinity()) -
        std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / unit);
}

// Inputs from a fixed sequence of its own, spread over [low, high).
template <class Visit>
void sweep(double low, double high, int count, Visit visit) {
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    for (int i = 0; i < count; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        visit(low + (high - low) * unit);
    }
}

struct FunctionCase {
    std::string name;
    std::function<double(double)> ours;
    // The exact value, from the long double functions of the platform's library.
    std::function<long double(long double)> exact;
    double low;
    double high;
    double maxUlps;
};

void PrintTo(const FunctionCase& c, std::ostream* out) {
    *out << c.name;
}

class PortableFunctions : public testing::TestWithParam<FunctionCase> {};

// Over the ranges the colour conversions use and beyond, each function stays within a few units
// in the last place of the exact value.
TEST_P(PortableFunctions, StayNearTheExactValue) {
    const FunctionCase& c = GetParam();
    double worst = 0;
    double worstAt = 0;
    sweep(c.low, c.high, 20000, [&](double x) {
        const double ulps = ulpsFrom(c.ours(x), c.exact(x));
        if (ulps > worst) {
            worst = ulps;
            worstAt = x;
        }
    });
    EXPECT_LE(worst, c.maxUlps) << "at " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(
    Portable, PortableFunctions,
    testing::Values(
        FunctionCase{"CbrtOfLinearLight", [](double x) { return portable::cbrt(x); },
                     [](long double x) { return std::cbrt(x); }, -0.2, 1.2, 1.0},
        FunctionCase{"CbrtOfLargeAndSmall",
                     [](double x) { return portable::cbrt(std::ldexp(1.0, static_cast<int>(x))); },
                     [](long double x) { return std::cbrt(std::ldexp(1.0L, static_cast<int>(x))); },
                     -1070, 1020, 1.0},
        FunctionCase{"Exp", [](double x) { return portable::exp(x); },
                     [](long double x) { return std::exp(x); }, -700, 700, 2.0},
        FunctionCase{"Log", [](double x) { return portable::log(x); },
                     [](long double x) { return std::log(x); }, 1e-6, 1e6, 2.0},
        FunctionCase{"SrgbCurve", [](double x) { return portable::pow(x, 2.4); },
                     [](long double x) { return std::pow(x, 2.4L); }, 0.05, 1.0, 12.0},
        FunctionCase{"SrgbCurveInverse", [](double x) { return portable::pow(x, 1.0 / 2.4); },
                     [](long double x) { return std::pow(x, 1.0L / 2.4L); }, 0.003, 1.0, 4.0},
        // Sines and cosines are measured against 2, as a chroma scales them: absolutely.
        FunctionCase{"SinDegrees", [](double x) { return 2.0 + portable::sinDegrees(x); },
                     [](long double x) { return 2.0L + std::sin(x * kPi / 180.0L); }, -720, 720,
                     2.0},
        FunctionCase{"CosDegrees", [](double x) { return 2.0 + portable::cosDegrees(x); },
                     [](long double x) { return 2.0L + std::cos(x * kPi / 180.0L); }, -720, 720,
                     2.0},
        FunctionCase{"Atan2DegreesAllRound",
                     [](double x) {
                         return portable::atan2Degrees(portable::sinDegrees(x),
                                                       portable::cosDegrees(x)) +
                                360.0;
                     },
                     [](long double x) {
                         const long double r = x * kPi / 180.0L;
                         return std::atan2(std::sin(r), std::cos(r)) * 180.0L / kPi + 360.0L;
                     },
                     -179.9, 179.9, 2.0}),
    fixture::CaseName());

// Values whose results are known exactly, signs and the edges of the domains.
TEST(PortableMath, ExactValuesSignsAndEdges) {
    EXPECT_EQ(portable::cbrt(27.0), 3.0);
    EXPECT_EQ(portable::cbrt(-8.0), -2.0);
    EXPECT_EQ(portable::cbrt(0x1p-1074), 0x1p-358);
    EXPECT_EQ(portable::cbrt(0.0), 0.0);
    EXPECT_TRUE(std::signbit(portable::cbrt(-0.0)));
    EXPECT_EQ(portable::cbrt(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(portable::exp(0.0), 1.0);
    EXPECT_EQ(portable::exp(-800.0), 0.0);
    EXPECT_EQ(portable::exp(800.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(portable::log(1.0), 0.0);
    EXPECT_EQ(portable::log(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(portable::log(-1.0)));
    EXPECT_EQ(portable::pow(0.0, 2.4), 0.0);
    EXPECT_EQ(portable::pow(0.3, 0.0), 1.0);
    EXPECT_EQ(portable::sinDegrees(0.0), 0.0);
    EXPECT_EQ(portable::cosDegrees(0.0), 1.0);
    EXPECT_EQ(portable::sinDegrees(90.0), 1.0);
    EXPECT_EQ(portable::cosDegrees(180.0), -1.0);
    EXPECT_EQ(portable::sinDegrees(-270.0), 1.0);
    EXPECT_EQ(portable::atan2Degrees(0.0, 0.0), 0.0);
    EXPECT_EQ(portable::atan2Degrees(0.0, -1.0), 180.0);
    EXPECT_EQ(portable::atan2Degrees(-1.0, 0.0), -90.0);
    EXPECT_DOUBLE_EQ(portable::atan2Degrees(1.0, -1.0), 135.0);
    EXPECT_DOUBLE_EQ(portable::atan2Degrees(-1.0, std::sqrt(3.0)), -30.0);
    EXPECT_EQ(portable::hypot(3.0, 4.0), 5.0);
}

// Taken on Linux x86-64; the Windows suite checks that its bits are the same.
constexpr std::uint64_t kGoldenBits = 0x5f9157f664e780d4ULL;

// The functions give the same bits on every platform: a hash of their results over a fixed
// sequence of inputs.
TEST(PortableMath, GiveTheSameBitsEverywhere) {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&](double value) {
        hash = (hash ^ std::bit_cast<std::uint64_t>(value)) * 1099511628211ULL;
    };
    sweep(-2.0, 2.0, 50000, [&](double x) {
        mix(portable::cbrt(x));
        mix(portable::exp(4.0 * x));
        mix(portable::log(std::fabs(x)));
        mix(portable::pow(std::fabs(x), 2.4));
        mix(portable::sinDegrees(200.0 * x));
        mix(portable::cosDegrees(200.0 * x));
        mix(portable::atan2Degrees(x, 1.0 - std::fabs(x)));
    });
    EXPECT_EQ(hash, kGoldenBits) << std::hex << hash;
}

}  // namespace
