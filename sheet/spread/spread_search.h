#pragma once

#include <cstdint>
#include <vector>

#include "sheet/spread/ramp_move.h"
#include "sheet/spread/spread_evaluator.h"
#include "sheet/spread/spread_ramps.h"

// The search behind a spread: a farthest-point start, then threshold accepting (annealing whose
// acceptance needs no exponential) over every ramp's hue turn, chroma scale and lightness offset
// in every palette filled, maximising the smallest distance over the pairs and visions.
namespace sheet {

struct SpreadProblem {
    PaletteColours base{};
    // Groups of colours that move together: the ramps, then each single colour on its own. Only
    // groups with a colour that weighs anything are searched; the others stay as the base's.
    std::vector<Ramp> groups;
    LightnessRule lightness = LightnessRule::Keep;
    // Slots 0 to fixedSlots - 1 of the evaluator are set and stay (the base, the kept costumes);
    // the slots after them are filled.
    int fixedSlots = 1;
    std::uint64_t seed = 1;
};

// Steps of the search after its start, fixed so that a seed always takes the same path.
inline constexpr int kSpreadSteps = 48000;

// The colours of each filled slot, in slot order; `evaluator` holds the fixed slots' colours on
// entry and every slot's on return.
std::vector<PaletteColours> searchSpread(const SpreadProblem& problem, SpreadEvaluator& evaluator,
                                         int steps = kSpreadSteps);

}  // namespace sheet
