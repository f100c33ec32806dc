#pragma once

#include <optional>

#include "sheet/colour_space.h"
#include "sheet/palette_file.h"
#include "sheet/palette_shift.h"
#include "sheet/spread/spread_request.h"

// How one ramp moves in one costume, and the 8-bit colour that this makes of one of its colours.
namespace sheet {

// A ramp moves as a palette shift moves its colours: its hue turned, its chroma scaled and,
// under the lightness rule shift, its lightness offset.
using RampMove = PaletteShift;

// One colour of a ramp: its 8-bit value and its OKLCH.
struct RampColour {
    Rgb rgb;
    Oklch lch;
};

RampColour rampColourOf(Rgb rgb);

// The 8-bit colour that `move` makes of `colour`: turned, scaled and offset in OKLCH, its chroma
// lowered where sRGB ends, rounded. When rounding takes its lightness further than the rule
// allows from the base's (plus the offset), the nearest neighbouring 8-bit colour that keeps it
// is taken; when there is none, the base colour itself under keep, and nothing under shift.
std::optional<Rgb> movedColour(const RampColour& colour, const RampMove& move, LightnessRule rule);

// Whether `moved`'s lightness keeps the rule for `colour` under `move`.
bool keepsLightness(const RampColour& colour, Rgb moved, const RampMove& move, LightnessRule rule);

}  // namespace sheet
