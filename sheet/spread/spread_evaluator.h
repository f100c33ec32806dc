#pragma once

#include <array>
#include <vector>

#include "sheet/colour_space.h"
#include "sheet/colour_vision.h"
#include "sheet/spread/spread_ramps.h"
#include "sheet/spread/spread_request.h"
#include "sheet/variant_likeness.h"

// The distances between the palettes of a spread under the four visions, kept up to date as one
// palette's colours change: the same distance as the variants report (see variant_likeness.h),
// colours 1-15 weighted by their pixels, each vision's simulation unlimited.
namespace sheet {

class SpreadEvaluator {
public:
    // Palettes are slots 0 to slotCount - 1; every distance is 0 until their colours are set.
    SpreadEvaluator(const ColourWeights& weights, int slotCount);

    int slotCount() const { return m_slots; }
    // Sets every colour of slot `slot` and its distances to the other slots.
    void setColours(int slot, const PaletteColours& colours);
    // Sets colour `colour` of slot `slot` only; its distances change on refresh().
    void setColour(int slot, int colour, Rgb rgb);
    // Recomputes the distances of `slot` to every other slot.
    void refresh(int slot);

    // The distance of slots a and b under vision kVisions[vision].
    double distance(int a, int b, std::size_t vision) const {
        return m_distance[vision][static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }
    // The colours that weigh anything, ascending.
    const std::vector<int>& weighedColours() const { return m_colours; }

private:
    static constexpr int kMaxSlots = kVariantsPerKind;
    using SeenColours = std::array<Oklab, kColoursPerPalette>;

    double pairDistance(int a, int b, std::size_t vision) const;

    int m_slots;
    std::array<double, kColoursPerPalette> m_weights{};
    std::vector<int> m_colours;
    std::array<VisionMatrix, kVisions.size()> m_matrices{};
    std::array<std::array<SeenColours, kVisions.size()>, kMaxSlots> m_seen{};
    std::array<std::array<std::array<double, kMaxSlots>, kMaxSlots>, kVisions.size()> m_distance{};
};

// The closest pair under each vision among `slots` (palette numbers of the evaluator's slots),
// over the pairs of slots that `counts` accepts.
template <typename Counts>
SpreadFigures closestPairs(const SpreadEvaluator& evaluator, const std::vector<int>& numbers,
                           Counts counts) {
    SpreadFigures figures{};
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        bool any = false;
        for (int a = 0; a < evaluator.slotCount(); ++a) {
            for (int b = a + 1; b < evaluator.slotCount(); ++b) {
                if (!counts(a, b)) {
                    continue;
                }
                const double d = evaluator.distance(a, b, v);
                if (!any || d < figures[v].distance) {
                    const int pa = numbers[static_cast<std::size_t>(a)];
                    const int pb = numbers[static_cast<std::size_t>(b)];
                    figures[v] = {d, std::min(pa, pb), std::max(pa, pb)};
                    any = true;
                }
            }
        }
    }
    return figures;
}

}  // namespace sheet
