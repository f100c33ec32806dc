/*
 * Splits a palette into ramps by walking colours 0-15 in order after converting each to OKLCH,
 * then lists what is left over. defaultRamps grows one run and closes it at each kept colour or at
 * the first colour joins() refuses, keeping only runs of two or more; singleColours then takes
 * each colour found in no ramp and not kept.
 */
#include "sheet/spread/spread_ramps.h"

#include <algorithm>
#include <cmath>

#include "sheet/colour_space.h"

namespace sheet {

namespace {

constexpr double kFullTurn = 360.0;

// Shortest way round the hue circle: hues 350 and 10 differ by 340 directly, so 20 is returned.
double hueGap(double x, double y) {
    const double gap = std::fabs(x - y);
    return std::min(gap, kFullTurn - gap);
}

bool isKept(const std::vector<int>& kept, int colour) {
    return std::find(kept.begin(), kept.end(), colour) != kept.end();
}

// Whether colour `next` may join `run`, the colours before it, by hue and lightness.
bool joins(const std::array<Oklch, kColoursPerPalette>& lch, const Ramp& run, int next) {
    const Oklch& candidate = lch[static_cast<std::size_t>(next)];
    const bool grey = candidate.chroma < kGreyChroma;
    for (const int c : run) {
        const Oklch& member = lch[static_cast<std::size_t>(c)];
        // Greys and coloured colours never share a run; one mismatch with any member refuses the
        // candidate.
        if ((member.chroma < kGreyChroma) != grey) {
            return false;
        }
        // Hue is checked against every member, not only the last, so the run's hues stay within
        // kRampHueSpan of each other pairwise.
        if (!grey && hueGap(member.hue, candidate.hue) > kRampHueSpan) {
            return false;
        }
    }
    const double last = lch[static_cast<std::size_t>(run.back())].lightness;
    const double step = candidate.lightness - last;
    // Equal lightness gives no direction, so it ends the run.
    if (step == 0) {
        return false;
    }
    // A one-colour run has no direction yet; this step sets it.
    if (run.size() < 2) {
        return true;
    }
    const double firstStep = lch[static_cast<std::size_t>(run[1])].lightness -
                             lch[static_cast<std::size_t>(run[0])].lightness;
    // The direction is fixed by the first two members: lightness 0.2, 0.4, then 0.3 is refused
    // because it turns back.
    return (step > 0) == (firstStep > 0);
}

}  // namespace

std::vector<Ramp> defaultRamps(const PaletteColours& base, const std::vector<int>& keptColours) {
    std::array<Oklch, kColoursPerPalette> lch{};
    for (std::size_t c = 0; c < lch.size(); ++c) {
        lch[c] = oklchOf(oklabOf(base[c]));
    }
    std::vector<Ramp> ramps;
    Ramp run;
    const auto close = [&] {
        // A run cut at one colour is dropped, leaving that colour a single.
        if (run.size() >= 2) {
            ramps.push_back(run);
        }
        run.clear();
    };
    for (int c = 0; c < kColoursPerPalette; ++c) {
        if (isKept(keptColours, c)) {
            // A kept colour ends the current run and never starts one.
            close();
            continue;
        }
        if (!run.empty() && !joins(lch, run, c)) {
            // The refused colour starts the next run.
            close();
        }
        run.push_back(c);
    }
    close();
    return ramps;
}

std::vector<int> singleColours(const std::vector<Ramp>& ramps,
                               const std::vector<int>& keptColours) {
    std::vector<int> singles;
    for (int c = 0; c < kColoursPerPalette; ++c) {
        const bool inRamp = std::any_of(ramps.begin(), ramps.end(), [c](const Ramp& r) {
            return std::find(r.begin(), r.end(), c) != r.end();
        });
        if (!inRamp && !isKept(keptColours, c)) {
            singles.push_back(c);
        }
    }
    return singles;
}

}  // namespace sheet
