#pragma once

#include <array>
#include <vector>

#include "sheet/palette_file.h"
#include "sheet/sheet_layout.h"
#include "sheet/spread/spread_request.h"

// The ramps of a palette: groups of colours that shade one material, and the colours that move
// on their own.
namespace sheet {

// Two neighbouring colours shade the same material when their OKLCH hues lie within this many
// degrees of every other colour of the run, or when both are greys.
inline constexpr double kRampHueSpan = 40.0;
// Colours of less chroma than this count as greys, whose hue says nothing.
inline constexpr double kGreyChroma = 0.03;

using PaletteColours = std::array<Rgb, kColoursPerPalette>;

// The ramps found in `base`: runs of two or more consecutive colours, none of them kept, whose
// hues all lie within kRampHueSpan of each other (or who are all greys) and whose lightness
// rises, or falls, from each colour to the next. In ascending order of their colours.
std::vector<Ramp> defaultRamps(const PaletteColours& base, const std::vector<int>& keptColours);

// The colours in no ramp and not kept, ascending.
std::vector<int> singleColours(const std::vector<Ramp>& ramps, const std::vector<int>& keptColours);

}  // namespace sheet
