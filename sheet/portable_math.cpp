#include "sheet/portable_math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace sheet::portable {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The fields of an IEEE double.
constexpr int kMantissaBits = 52;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
constexpr std::uint64_t kExponentMask = 0x7ff;
constexpr int kExponentBias = 1023;
constexpr double kSmallestNormal = 0x1p-1022;
// Subnormal inputs are scaled up by 2^54 first, so that the exponent field reads true.
constexpr double kSubnormalScale = 0x1p54;
constexpr int kSubnormalBits = 54;

// The cube root's first guess: a third of the bits plus this, within 3.2 % of the root (the
// constant of FreeBSD's cbrt, moved to the whole 64-bit word).
constexpr std::uint64_t kCbrtMagic = std::uint64_t{715094163} << 32;
constexpr int kHalleySteps = 2;
constexpr std::uint64_t kCutRound = 0x80000000ULL;
constexpr std::uint64_t kCutMask = 0xffffffffc0000000ULL;

// ln 2 in two parts, the first with its low bits zero so that k * kLn2High is exact.
constexpr double kLn2High = 0x1.62e42fee00000p-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
// exp overflows above this and underflows to 0 below the other.
constexpr double kExpOverflow = 709.78;
constexpr double kExpUnderflow = -745.2;
constexpr int kLowestScale = -1022;

// Series lengths: each leaves a remainder below 1e-17 on its reduced range.
constexpr std::size_t kExpTerms = 15;     // |r| <= ln 2 / 2
constexpr int kLogTerms = 11;             // |s| <= 0.172
constexpr std::size_t kSineTerms = 9;     // |x| <= pi / 4, up to x^17
constexpr std::size_t kCosineTerms = 10;  // |x| <= pi / 4, up to x^18
constexpr int kAtanTerms = 13;            // |v| <= 0.2, up to v^25

constexpr double kQuarterTurnDegrees = 90.0;
constexpr double kFullTurnDegrees = 360.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kTanEighthTurn = 0.41421356237309503;  // tan(pi / 8)

template <std::size_t N>
constexpr std::array<double, N> inverseFactorials(int first, int step) {
    std::array<double, N> c{};
    double factorial = 1.0;
    int n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const int want = first + step * static_cast<int>(i);
        while (n < want) {
            ++n;
            factorial *= n;
        }
        c[i] = 1.0 / factorial;
    }
    return c;
}

// 1/n! for n = 0 .. kExpTerms - 1; 1/(2i+1)! and 1/(2i)! for the sine and cosine.
constexpr auto kExpCoefficients = inverseFactorials<kExpTerms>(0, 1);
constexpr auto kSineCoefficients = inverseFactorials<kSineTerms>(1, 2);
constexpr auto kCosineCoefficients = inverseFactorials<kCosineTerms>(0, 2);

// Sum of c[i] * z^i by Horner's rule.
template <std::size_t N>
double series(const std::array<double, N>& c, double z) {
    double sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) {
        sum = sum * z + c[i];
    }
    return sum;
}

// 2^k for kLowestScale <= k <= 1023, built from its bits.
double powerOfTwo(int k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + kExponentBias) << kMantissaBits);
}

struct SineCosine {
    double sine;
    double cosine;
};

SineCosine sineCosineDegrees(double degrees) {
    if (!std::isfinite(degrees)) {
        return {kNaN, kNaN};
    }
    // fmod is exact, and so is the remainder below: |d| < 360 keeps it on d's grid.
    const double d = std::fmod(degrees, kFullTurnDegrees);
    const double quarter = std::round(d / kQuarterTurnDegrees);
    const double x = (d - quarter * kQuarterTurnDegrees) * kRadiansPerDegree;
    const double z = x * x;
    const double s = x * series(kSineCoefficients, -z);
    const double c = series(kCosineCoefficients, -z);
    switch ((static_cast<int>(quarter) % 4 + 4) % 4) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

// atan(v) for |v| <= 0.2: v - v^3/3 + v^5/5 - ...
double smallAtan(double v) {
    const double z = v * v;
    double sum = 0.0;
    for (int i = kAtanTerms - 1; i >= 0; --i) {
        const double term = 1.0 / (2.0 * i + 1.0);
        sum = sum * -z + term;
    }
    return v * sum;
}

// atan(t) for 0 <= t <= 1, in radians.
double unitAtan(double t) {
    double base = 0.0;
    double u = t;
    if (t > kTanEighthTurn) {
        base = std::numbers::pi / 4.0;
        u = (t - 1.0) / (t + 1.0);
    }
    // atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))) brings |u| <= 0.415 within 0.2.
    const double v = u / (1.0 + std::sqrt(1.0 + u * u));
    return base + 2.0 * smallAtan(v);
}

}  // namespace

double cbrt(double x) {
    if (x == 0.0 || !std::isfinite(x)) {
        return x;
    }
    double a = std::fabs(x);
    double scale = 1.0;
    if (a < kSmallestNormal) {
        a *= kSubnormalScale;
        scale = 0x1p-18;  // the cube root of 2^-54
    }
    double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) / 3 + kCbrtMagic);
    // Halley's steps triple the correct digits, to about 45 bits.
    for (int i = 0; i < kHalleySteps; ++i) {
        const double cube = y * y * y;
        y *= (cube + 2.0 * a) / (2.0 * cube + a);
    }
    // Cut to 22 bits, so that y * y is exact, and one last step on the exact square: within
    // 0.67 units in the last place (as FreeBSD's cbrt ends).
    y = std::bit_cast<double>((std::bit_cast<std::uint64_t>(y) + kCutRound) & kCutMask);
    const double square = y * y;
    const double r = a / square;
    y += y * ((r - y) / (2.0 * y + r));
    y *= scale;
    return x < 0 ? -y : y;
}

double exp(double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (x > kExpOverflow) {
        return kInfinity;
    }
    if (x < kExpUnderflow) {
        return 0.0;
    }
    // x = k ln 2 + r with |r| <= ln 2 / 2; then e^x = 2^k e^r.
    const double k = std::round(x / std::numbers::ln2);
    const double r = (x - k * kLn2High) - k * kLn2Low;
    const double er = series(kExpCoefficients, r);
    const int power = static_cast<int>(k);
    if (power < kLowestScale) {
        return er * powerOfTwo(power - kLowestScale) * powerOfTwo(kLowestScale);
    }
    return er * powerOfTwo(power);
}

double log(double x) {
    if (std::isnan(x) || x < 0) {
        return kNaN;
    }
    if (x == 0) {
        return -kInfinity;
    }
    if (std::isinf(x)) {
        return x;
    }
    int extra = 0;
    if (x < kSmallestNormal) {
        x *= kSubnormalScale;
        extra = -kSubnormalBits;
    }
    // x = m 2^e with sqrt(1/2) <= m < sqrt(2).
    const auto bits = std::bit_cast<std::uint64_t>(x);
    int e = static_cast<int>((bits >> kMantissaBits) & kExponentMask) - kExponentBias + extra;
    double m = std::bit_cast<double>((bits & kMantissaMask) |
                                     (static_cast<std::uint64_t>(kExponentBias) << kMantissaBits));
    if (m > std::numbers::sqrt2) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1) / (m + 1).
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double sum = 0.0;
    for (int i = kLogTerms - 1; i >= 0; --i) {
        sum = sum * z + 1.0 / (2.0 * i + 1.0);
    }
    const double k = static_cast<double>(e);
    return k * kLn2High + (2.0 * s * sum + k * kLn2Low);
}

double pow(double base, double exponent) {
    if (exponent == 0.0 || base == 1.0) {
        return 1.0;
    }
    if (base == 0.0) {
        return exponent > 0 ? 0.0 : kInfinity;
    }
    return exp(exponent * log(base));
}

double sinDegrees(double degrees) {
    return sineCosineDegrees(degrees).sine;
}

double cosDegrees(double degrees) {
    return sineCosineDegrees(degrees).cosine;
}

double atan2Degrees(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return kNaN;
    }
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (ax == 0 && ay == 0) {
        return 0.0;
    }
    const bool steep = ay > ax;
    double angle = unitAtan(steep ? ax / ay : ay / ax);
    if (steep) {
        angle = std::numbers::pi / 2.0 - angle;
    }
    if (x < 0) {
        angle = std::numbers::pi - angle;
    }
    return (y < 0 ? -angle : angle) * kDegreesPerRadian;
}

double hypot(double x, double y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace sheet::portable
