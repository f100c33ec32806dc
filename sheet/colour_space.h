#pragma once

#include <cstdint>

#include "sheet/rgb.h"

// Colour spaces of the palette variants: 8-bit sRGB, linear-light sRGB, OKLab and its polar form
// OKLCH, and the mapping of colours that sRGB cannot show back into it.
namespace sheet {

// sRGB with the transfer curve removed, each channel 0-1 inside the gamut.
struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// OKLab: lightness 0 (black) to 1 (white), a green-red and b blue-yellow.
struct Oklab {
    double lightness = 0;
    double a = 0;
    double b = 0;
};

// OKLab in polar form: chroma = length of (a, b), hue = its angle in degrees, 0 to under 360.
struct Oklch {
    double lightness = 0;
    double chroma = 0;
    double hue = 0;
};

// The linear value of an 8-bit sRGB channel, and the sRGB-encoded value (0-1, not rounded) of a
// linear one.
double linearOfChannel(std::uint8_t value);
double encodedOfChannel(double linear);

LinearRgb linearOf(Rgb colour);
Oklab oklabOf(const LinearRgb& colour);
LinearRgb linearOf(const Oklab& colour);
Oklab oklabOf(Rgb colour);
Oklch oklchOf(const Oklab& colour);
Oklab oklabOf(const Oklch& colour);

// Whether `colour` lies inside sRGB, every linear channel within 0-1 up to rounding noise.
bool inSrgbGamut(const Oklab& colour);

// `colour` itself when sRGB holds it; otherwise the colour of the same hue and lightness with the
// largest chroma that sRGB holds, found by bisection. Lightness is first limited to 0-1 (black to
// white). No channel is ever clipped on its own, so the hue never shifts.
Oklab mapIntoSrgbGamut(const Oklab& colour);

// The nearest 8-bit sRGB colour of a linear colour inside the gamut (channels 0-1).
Rgb rgbOf(const LinearRgb& colour);
// The nearest 8-bit sRGB colour of `colour` after mapping it into the gamut.
Rgb rgbOf(const Oklab& colour);
Rgb rgbOf(const Oklch& colour);

}  // namespace sheet
