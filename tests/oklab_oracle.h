#pragma once

#include <array>
#include <cmath>

// A small OKLab of the suites' own, written from Björn Ottosson's published definition, so that
// the suites check the core's colour arithmetic against figures it did not compute.
namespace oklab_oracle {

struct Lab {
    double l, a, b;
};

// The sRGB transfer curve of an 8-bit value, from IEC 61966-2-1.
inline double linearOf(int value) {
    const double x = value / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

// OKLab of a linear colour; the cube root keeps its sign, for simulated colours out of gamut.
inline Lab labOf(double r, double g, double b) {
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// OKLab of an 8-bit colour, no vision applied.
inline Lab labOf8(int red, int green, int blue) {
    return labOf(linearOf(red), linearOf(green), linearOf(blue));
}

// The hue angle of a Lab colour in degrees, from -180 to 180.
inline double hueOf(Lab c) {
    return std::atan2(c.b, c.a) * 180 / std::acos(-1.0);
}

// The linear red, green and blue of a Lab colour.
inline std::array<double, 3> linearOf(Lab c) {
    const double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

}  // namespace oklab_oracle
