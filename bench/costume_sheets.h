#pragma once

#include <cstdint>
#include <vector>

#include "sheet/spread/spread_request.h"

// The spread's benchmark set: costume sheets drawn in code like real characters, and the figures
// a spread is judged by.
namespace bench {

// How many characters the set has; each is drawn from the same fixed seed every run.
inline constexpr int kCostumeSheetCount = 24;

// Character `index` (0 to kCostumeSheetCount - 1): palette 1 holds a transparent background
// (colour 0), an outline (1), then ramps of skin (2-4), hair (5-7), two cloths (8-10, 11-13) and
// metal (14-15), each of its own hue and lightness; the sprite area is drawn with them in
// proportions of a figure. Palettes 2-8 start as copies of palette 1.
std::vector<std::uint8_t> costumeSheet(int index);

// The 45-degree baseline: costume k (palettes 2-8, k = 1-7) is the base with every colour but 0
// turned by 45 k degrees in OKLCH, lightness and chroma kept, chroma lowered into sRGB.
std::vector<std::uint8_t> turnedBaseline(const std::vector<std::uint8_t>& sheet);

// The smallest distance over every pair of palettes 1-8 and the four visions.
double smallestDistance(const std::vector<std::uint8_t>& sheet);

}  // namespace bench
