#include "sheet/colour_space.h"

#include <algorithm>
#include <array>

#include "sheet/portable_math.h"

namespace sheet {

namespace {

// The sRGB transfer curve (IEC 61966-2-1).
constexpr double kEncodedKnee = 0.04045;
constexpr double kLinearKnee = 0.0031308;
constexpr double kLinearSlope = 12.92;
constexpr double kCurveOffset = 0.055;
constexpr double kCurveGamma = 2.4;
constexpr double kMaxChannel = 255.0;

// How far outside 0-1 a linear channel may be and still count as inside the gamut: rounding noise
// of the conversions, far below half a step of an 8-bit channel.
constexpr double kGamutTolerance = 1e-9;
// Bisection on chroma stops when the interval is this narrow, far below one 8-bit step.
constexpr double kChromaPrecision = 1e-7;
constexpr int kMaxBisections = 64;
constexpr double kFullTurn = 360.0;

// Björn Ottosson's OKLab matrices: linear sRGB to cone responses, and their cube roots to Lab;
// then the inverses.
constexpr double kLmsOfLinear[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                       {0.2119034982, 0.6806995451, 0.1073969566},
                                       {0.0883024619, 0.2817188376, 0.6299787005}};
constexpr double kLabOfLms[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                    {1.9779984951, -2.4285922050, 0.4505937099},
                                    {0.0259040371, 0.7827717662, -0.8086757660}};
constexpr double kLmsOfLab[3][3] = {{1.0, 0.3963377774, 0.2158037573},
                                    {1.0, -0.1055613458, -0.0638541728},
                                    {1.0, -0.0894841775, -1.2914855480}};
constexpr double kLinearOfLms[3][3] = {{4.0767416621, -3.3077115913, 0.2309699292},
                                       {-1.2684380046, 2.6097574011, -0.3413193965},
                                       {-0.0041960863, -0.7034186147, 1.7076147010}};

using Vector = std::array<double, 3>;

Vector times(const double (&m)[3][3], const Vector& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The linear value of an sRGB-encoded one (0-1): the transfer curve, straight below the knee.
double linearOfEncoded(double encoded) {
    return encoded <= kEncodedKnee
               ? encoded / kLinearSlope
               : portable::pow((encoded + kCurveOffset) / (1.0 + kCurveOffset), kCurveGamma);
}

// The 256 linear values of the 8-bit channel values, computed once.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = linearOfEncoded(static_cast<double>(i) / kMaxChannel);
        }
        return t;
    }();
    return table;
}

// The linear values whose encoding lies halfway between two neighbouring 8-bit values: value i
// rounds to i + 1 from rounding threshold i on. The curve rises, so these rise too.
const std::array<double, 255>& roundingThresholds() {
    static const std::array<double, 255> table = [] {
        std::array<double, 255> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = linearOfEncoded((static_cast<double>(i) + 0.5) / kMaxChannel);
        }
        return t;
    }();
    return table;
}

bool channelInGamut(double linear) {
    return linear >= -kGamutTolerance && linear <= 1.0 + kGamutTolerance;
}

bool inGamut(const LinearRgb& rgb) {
    return channelInGamut(rgb.red) && channelInGamut(rgb.green) && channelInGamut(rgb.blue);
}

// The nearest 8-bit value of a linear channel, by its place among the rounding thresholds; the
// same as rounding its encoding, without a power per channel.
std::uint8_t roundedChannel(double linear) {
    const auto& thresholds = roundingThresholds();
    const auto above = std::upper_bound(thresholds.begin(), thresholds.end(), linear);
    return static_cast<std::uint8_t>(above - thresholds.begin());
}

}  // namespace

double linearOfChannel(std::uint8_t value) {
    return linearTable()[value];
}

double encodedOfChannel(double linear) {
    if (linear <= kLinearKnee) {
        return linear * kLinearSlope;
    }
    return (1.0 + kCurveOffset) * portable::pow(linear, 1.0 / kCurveGamma) - kCurveOffset;
}

LinearRgb linearOf(Rgb colour) {
    return {linearOfChannel(colour.red), linearOfChannel(colour.green),
            linearOfChannel(colour.blue)};
}

Oklab oklabOf(const LinearRgb& colour) {
    const Vector lms = times(kLmsOfLinear, {colour.red, colour.green, colour.blue});
    const Vector lab =
        times(kLabOfLms, {portable::cbrt(lms[0]), portable::cbrt(lms[1]), portable::cbrt(lms[2])});
    return {lab[0], lab[1], lab[2]};
}

LinearRgb linearOf(const Oklab& colour) {
    const Vector roots = times(kLmsOfLab, {colour.lightness, colour.a, colour.b});
    const Vector rgb =
        times(kLinearOfLms, {roots[0] * roots[0] * roots[0], roots[1] * roots[1] * roots[1],
                             roots[2] * roots[2] * roots[2]});
    return {rgb[0], rgb[1], rgb[2]};
}

Oklab oklabOf(Rgb colour) {
    return oklabOf(linearOf(colour));
}

Oklch oklchOf(const Oklab& colour) {
    double hue = portable::atan2Degrees(colour.b, colour.a);
    if (hue < 0) {
        hue += kFullTurn;
    }
    return {colour.lightness, portable::hypot(colour.a, colour.b), hue};
}

Oklab oklabOf(const Oklch& colour) {
    return {colour.lightness, colour.chroma * portable::cosDegrees(colour.hue),
            colour.chroma * portable::sinDegrees(colour.hue)};
}

bool inSrgbGamut(const Oklab& colour) {
    return inGamut(linearOf(colour));
}

Oklab mapIntoSrgbGamut(const Oklab& colour) {
    if (inSrgbGamut(colour)) {
        return colour;
    }
    const Oklch polar = oklchOf(colour);
    const double lightness = std::clamp(polar.lightness, 0.0, 1.0);
    // At chroma 0 every lightness from black to white is a grey inside the gamut.
    double inside = 0.0;
    double outside = polar.chroma;
    if (inSrgbGamut(oklabOf(Oklch{lightness, outside, polar.hue}))) {
        return oklabOf(Oklch{lightness, outside, polar.hue});
    }
    for (int i = 0; i < kMaxBisections && outside - inside > kChromaPrecision; ++i) {
        const double middle = 0.5 * (inside + outside);
        if (inSrgbGamut(oklabOf(Oklch{lightness, middle, polar.hue}))) {
            inside = middle;
        } else {
            outside = middle;
        }
    }
    return oklabOf(Oklch{lightness, inside, polar.hue});
}

Rgb rgbOf(const LinearRgb& colour) {
    return {roundedChannel(colour.red), roundedChannel(colour.green), roundedChannel(colour.blue)};
}

Rgb rgbOf(const Oklab& colour) {
    const LinearRgb rgb = linearOf(colour);
    return rgbOf(inGamut(rgb) ? rgb : linearOf(mapIntoSrgbGamut(colour)));
}

Rgb rgbOf(const Oklch& colour) {
    return rgbOf(oklabOf(colour));
}

}  // namespace sheet
