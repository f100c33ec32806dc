#pragma once

// A change of colours in OKLCH. Colours that leave sRGB are brought back by reducing their
// chroma (see mapIntoSrgbGamut).
namespace sheet {

// The least chroma scale a shift may have: chroma is a length, and never becomes negative.
inline constexpr double kLeastChromaScale = 0;

struct PaletteShift {
    // The hue is turned by this many degrees.
    double hueDegrees = 0;
    // The chroma is multiplied by this, kLeastChromaScale or more.
    double chromaScale = 1;
    // This is added to the lightness, which runs from 0 (black) to 1 (white).
    double lightnessDelta = 0;

    // The shift made with none of its numbers given changes no colour.
    friend bool operator==(const PaletteShift&, const PaletteShift&) = default;
};

}  // namespace sheet
