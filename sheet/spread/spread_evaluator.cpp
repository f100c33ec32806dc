/*
 * Keeps, for each slot and vision, how every weighed colour looks under that vision in OKLab, plus
 * a symmetric distance table for each vision. setColours sets a slot's colours and refreshes its
 * distances. setColour sets only one colour, so a caller must call refresh before reading
 * distances again.
 */
#include "sheet/spread/spread_evaluator.h"

#include <cmath>

namespace sheet {

SpreadEvaluator::SpreadEvaluator(const ColourWeights& weights, int slotCount) : m_slots(slotCount) {
    // Weights are normalised over colours 1-15, leaving out the background. For example, weights 3
    // and 1 become 0.75 and 0.25.
    double total = 0;
    for (int c = kBackgroundColour + 1; c < kColoursPerPalette; ++c) {
        total += weights[static_cast<std::size_t>(c)];
    }
    for (int c = kBackgroundColour + 1; c < kColoursPerPalette; ++c) {
        const auto at = static_cast<std::size_t>(c);
        // A colour with zero weight is left out of m_colours, so it is never simulated or
        // compared. If every weight is zero, no division takes place.
        if (weights[at] > 0) {
            m_weights[at] = weights[at] / total;
            m_colours.push_back(c);
        }
    }
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        // Each vision is simulated at full severity.
        m_matrices[v] = visionMatrix(kVisions[v], kFullSeverity);
    }
}

void SpreadEvaluator::setColour(int slot, int colour, Rgb rgb) {
    const LinearRgb linear = linearOf(rgb);
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        // The colour is simulated in linear light and only then converted to OKLab.
        m_seen[static_cast<std::size_t>(slot)][v][static_cast<std::size_t>(colour)] =
            oklabOf(simulatedLinear(m_matrices[v], linear));
    }
}

void SpreadEvaluator::setColours(int slot, const PaletteColours& colours) {
    for (const int c : m_colours) {
        setColour(slot, c, colours[static_cast<std::size_t>(c)]);
    }
    refresh(slot);
}

double SpreadEvaluator::pairDistance(int a, int b, std::size_t vision) const {
    const SeenColours& x = m_seen[static_cast<std::size_t>(a)][vision];
    const SeenColours& y = m_seen[static_cast<std::size_t>(b)][vision];
    double sum = 0;
    for (const int c : m_colours) {
        const auto at = static_cast<std::size_t>(c);
        const double dl = x[at].lightness - y[at].lightness;
        const double da = x[at].a - y[at].a;
        const double db = x[at].b - y[at].b;
        // The distance is the weighted sum of the OKLab distances between matching colours. For
        // example, weights 0.75 and 0.25 with distances 0.1 and 0.2 give 0.125.
        sum += m_weights[at] * std::sqrt(dl * dl + da * da + db * db);
    }
    return sum;
}

void SpreadEvaluator::refresh(int slot) {
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        for (int other = 0; other < m_slots; ++other) {
            // A slot's distance to itself is 0. Both halves of the table are written, so
            // distance(a, b) equals distance(b, a).
            const double d = other == slot ? 0.0 : pairDistance(slot, other, v);
            m_distance[v][static_cast<std::size_t>(slot)][static_cast<std::size_t>(other)] = d;
            m_distance[v][static_cast<std::size_t>(other)][static_cast<std::size_t>(slot)] = d;
        }
    }
}

}  // namespace sheet
