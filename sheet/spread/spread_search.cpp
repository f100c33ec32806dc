/*
 * Searches hue turns, chroma scales and lightness offsets for each searched group in each filled
 * slot so that the palettes stand apart. Search builds its groups from the problem, skipping those
 * with no weighed colour; start() seeds each filled slot greedily against the slots before it,
 * then anneal() changes one slot at a time, accepting a change whose soft score falls by no more
 * than a shrinking threshold and keeping the best state seen. Every change goes through place(),
 * which updates m_moves, m_colours and the evaluator together; the evaluator is refreshed for that
 * slot before score() reads distances, and restore() undoes a refused change the same way.
 */
#include "sheet/spread/spread_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "sheet/portable_math.h"
#include "sheet/spread/spread_random.h"

namespace sheet {

namespace {

constexpr double kFullTurn = 360.0;
// Parameters are kept on grids, so that two platforms whose mathematical libraries differ in
// the last bit still compute the same colours from them.
constexpr double kHueGrid = 4.0;           // quarter degrees
constexpr double kChromaGrid = 256.0;      // 1/256
constexpr double kLightnessGrid = 1024.0;  // 1/1024
// Distances are compared after rounding to this grid, for the same reason.
constexpr double kScoreGrid = 1e9;

// Candidates tried for each filled slot at the start.
constexpr int kStartCandidates = 48;
// The score adds this share of the mean of the smallest kSoftCount distances to the smallest, so
// that moves that part the near-closest pairs count before they become the closest.
constexpr double kSoftShare = 0.3;
constexpr std::size_t kSoftCount = 8;
// The acceptance threshold falls from this to 0; the steps narrow geometrically.
constexpr double kStartThreshold = 0.0005;
constexpr double kHueStepStart = 60.0, kHueStepEnd = 2.0;
constexpr double kChromaStepStart = 0.4, kChromaStepEnd = 0.02;
constexpr double kLightnessStepStart = 0.06, kLightnessStepEnd = 0.003;
// Shares of the kinds of step.
constexpr double kWorstPairShare = 0.5;
constexpr double kHueJumpShare = 0.1;
constexpr double kWholePaletteShare = 0.15;

// Rounds to the nearest multiple of 1/grid: 0.3 on a grid of 256 is 76.8, rounded to 77, giving
// 0.30078125.
double onGrid(double value, double grid) {
    return std::round(value * grid) / grid;
}

// fmod keeps the sign of its argument, so -30 stays -30 and is lifted to 330 before the
// quarter-degree grid.
double wrapHue(double degrees) {
    double h = std::fmod(degrees, kFullTurn);
    if (h < 0) {
        h += kFullTurn;
    }
    return onGrid(h, kHueGrid);
}

// smallest is the least rounded distance over the pairs and visions; soft adds a share of the mean
// of the nearest few; worstA and worstB are the slots of the closest pair.
struct Score {
    double smallest = 0;
    double soft = 0;
    int worstA = 0;
    int worstB = 0;

    // Ranks by the smallest distance first, with soft only breaking ties; acceptance in anneal()
    // compares soft instead.
    bool better(const Score& other) const {
        return smallest > other.smallest || (smallest == other.smallest && soft > other.soft);
    }
};

class Search {
public:
    // lowest and highest start at 1 and 0 so the first colour sets both; they bound the lightness
    // offset of the group's ramp.
    Search(const SpreadProblem& problem, SpreadEvaluator& evaluator)
        : m_problem(problem), m_evaluator(evaluator), m_random(problem.seed) {
        for (std::size_t c = 0; c < problem.base.size(); ++c) {
            m_base[c] = rampColourOf(problem.base[c]);
        }
        for (const Ramp& group : problem.groups) {
            const bool weighs = std::any_of(group.begin(), group.end(), [&](int c) {
                const auto& w = evaluator.weighedColours();
                return std::find(w.begin(), w.end(), c) != w.end();
            });
            if (!weighs) {
                continue;
            }
            Group g{group, 1.0, 0.0};
            for (const int c : group) {
                const double l = m_base[static_cast<std::size_t>(c)].lch.lightness;
                g.lowest = std::min(g.lowest, l);
                g.highest = std::max(g.highest, l);
            }
            m_groups.push_back(g);
        }
        // The slots after the fixed ones are the filled ones; each starts with default moves and a
        // copy of the base's colours.
        m_filled = evaluator.slotCount() - problem.fixedSlots;
        m_moves.assign(static_cast<std::size_t>(m_filled), std::vector<RampMove>(m_groups.size()));
        m_colours.assign(static_cast<std::size_t>(m_filled), problem.base);
    }

    std::vector<PaletteColours> run(int steps) {
        start();
        // With nothing to move, the filled slots keep the base's colours.
        if (m_groups.empty() || m_filled == 0) {
            return m_colours;
        }
        anneal(steps);
        return m_colours;
    }

private:
    struct Group {
        Ramp colours;
        double lowest = 1.0;
        double highest = 0.0;
    };

    // Filled index f maps to the evaluator slot after all fixed slots.
    int slotOf(int filled) const { return m_problem.fixedSlots + filled; }

    // Under Shift the offset may fall to -kMaxLightnessOffset but not below -lowest, so a group
    // whose darkest colour has lightness 0.1 gets -0.1; under Keep the range is 0.
    double lowOffset(const Group& g) const {
        return m_problem.lightness == LightnessRule::Shift
                   ? std::max(-kMaxLightnessOffset, -g.lowest)
                   : 0.0;
    }
    // Likewise a brightest colour at lightness 0.9 caps the offset at 0.1, so no colour passes 1.
    double highOffset(const Group& g) const {
        return m_problem.lightness == LightnessRule::Shift
                   ? std::min(kMaxLightnessOffset, 1.0 - g.highest)
                   : 0.0;
    }

    // Brings a move onto the grids and into its limits: hue wrapped to 0-360, chroma clamped to
    // 0.25-2, lightness clamped to the inward-rounded offset range.
    RampMove limited(const Group& g, RampMove move) const {
        move.hueDegrees = wrapHue(move.hueDegrees);
        move.chromaScale =
            onGrid(std::clamp(move.chromaScale, kMinChromaScale, kMaxChromaScale), kChromaGrid);
        // The grid is rounded towards zero inside the limits, so that no colour leaves 0-1.
        const double low = std::ceil(lowOffset(g) * kLightnessGrid) / kLightnessGrid;
        const double high = std::floor(highOffset(g) * kLightnessGrid) / kLightnessGrid;
        move.lightnessDelta = std::clamp(onGrid(move.lightnessDelta, kLightnessGrid), low, high);
        return move;
    }

    // Puts `move` on group `g` of filled slot `f`; false, with nothing changed, when a colour
    // cannot keep the lightness rule.
    bool place(int f, std::size_t g, const RampMove& move) {
        // Every colour of the group is computed before any is stored, so a failure partway leaves
        // the slot and the evaluator unchanged.
        const Group& group = m_groups[g];
        std::array<Rgb, kColoursPerPalette> moved{};
        for (const int c : group.colours) {
            const auto at = static_cast<std::size_t>(c);
            const std::optional<Rgb> rgb = movedColour(m_base[at], move, m_problem.lightness);
            if (!rgb) {
                return false;
            }
            moved[at] = *rgb;
        }
        const auto slot = static_cast<std::size_t>(f);
        m_moves[slot][g] = move;
        for (const int c : group.colours) {
            const auto at = static_cast<std::size_t>(c);
            m_colours[slot][at] = moved[at];
            // The evaluator takes each colour here; the caller refreshes the slot before scoring.
            m_evaluator.setColour(slotOf(f), c, moved[at]);
        }
        return true;
    }

    // Pairs run among slots 0 to upToSlot - 1 under every vision, skipping pairs of two fixed
    // slots, whose distance no move can change. With no pair at all, smallest and soft stay 0.
    Score score(int upToSlot) const {
        std::array<double, kVariantsPerKind * kVariantsPerKind * kVisions.size()> all{};
        std::size_t count = 0;
        Score s{};
        bool any = false;
        for (std::size_t v = 0; v < kVisions.size(); ++v) {
            for (int a = 0; a < upToSlot; ++a) {
                for (int b = std::max(a + 1, m_problem.fixedSlots); b < upToSlot; ++b) {
                    const double d = onGrid(m_evaluator.distance(a, b, v), kScoreGrid);
                    all[count++] = d;
                    if (!any || d < s.smallest) {
                        s.smallest = d;
                        s.worstA = a;
                        s.worstB = b;
                        any = true;
                    }
                }
            }
        }
        // Only as many distances as exist are averaged: with a smallest of 0.1 and a mean of 0.2
        // over the nearest eight, soft is 0.1 + 0.3 × 0.2 = 0.16.
        const std::size_t soft = std::min(kSoftCount, count);
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(soft),
                          all.begin() + static_cast<std::ptrdiff_t>(count));
        double sum = 0;
        for (std::size_t i = 0; i < soft; ++i) {
            sum += all[i];
        }
        s.soft = soft > 0 ? s.smallest + kSoftShare * sum / static_cast<double>(soft) : 0.0;
        return s;
    }

    // Draws each part uniformly over its whole range, then snaps the move through limited().
    RampMove randomMove(const Group& g) {
        RampMove move;
        move.hueDegrees = m_random.uniform(0.0, kFullTurn);
        move.chromaScale = m_random.uniform(kMinChromaScale, kMaxChromaScale);
        move.lightnessDelta = m_random.uniform(lowOffset(g), highOffset(g));
        return limited(g, move);
    }

    // Each filled slot in turn takes, of a few random candidates, the one farthest from the
    // slots before it.
    void start() {
        for (int f = 0; f < m_filled; ++f) {
            const int slot = slotOf(f);
            Score best{};
            std::vector<RampMove> bestMoves = m_moves[static_cast<std::size_t>(f)];
            bool any = false;
            // Each candidate overwrites the whole slot; score(slot + 1) sees only this slot and
            // those before it, so later filled slots play no part yet.
            for (int k = 0; k < kStartCandidates; ++k) {
                bool feasible = true;
                for (std::size_t g = 0; g < m_groups.size(); ++g) {
                    if (!place(f, g, randomMove(m_groups[g]))) {
                        feasible = false;
                        break;
                    }
                }
                if (!feasible) {
                    continue;
                }
                m_evaluator.refresh(slot);
                const Score s = score(slot + 1);
                if (!any || s.better(best)) {
                    best = s;
                    bestMoves = m_moves[static_cast<std::size_t>(f)];
                    any = true;
                }
            }
            // The identity always keeps the rule, so a slot is never left without colours.
            for (std::size_t g = 0; g < m_groups.size(); ++g) {
                // bestMoves starts as the slot's current, default moves, so with no feasible
                // candidate those are placed.
                if (!place(f, g, bestMoves[g])) {
                    place(f, g, RampMove{});
                }
            }
            m_evaluator.refresh(slot);
        }
    }

    // Narrows geometrically from `from` at progress 0 towards `to` at 1: the hue step halfway is
    // 60 × (2/60)^0.5, about 10.95 degrees.
    static double narrowed(double from, double to, double progress) {
        return from * portable::pow(to / from, progress);
    }

    void anneal(int steps) {
        Score current = score(m_evaluator.slotCount());
        Score best = current;
        std::vector<std::vector<RampMove>> bestMoves = m_moves;
        std::vector<PaletteColours> bestColours = m_colours;
        const bool shift = m_problem.lightness == LightnessRule::Shift;
        for (int step = 0; step < steps; ++step) {
            const double progress = static_cast<double>(step) / static_cast<double>(steps);
            // The threshold falls linearly from 0.0005 towards 0, so early steps may accept a
            // small loss and late ones almost none.
            const double threshold = kStartThreshold * (1.0 - progress);
            // A random filled slot, replaced half the time by a filled slot of the closest pair;
            // if the pick is a fixed slot, worstB is taken instead, which score() only sets to a
            // filled slot.
            int f = m_random.below(m_filled);
            if (m_random.uniform() < kWorstPairShare) {
                const int pick = m_random.below(2) == 0 ? current.worstA : current.worstB;
                if (pick >= m_problem.fixedSlots) {
                    f = pick - m_problem.fixedSlots;
                } else if (current.worstB >= m_problem.fixedSlots) {
                    f = current.worstB - m_problem.fixedSlots;
                }
            }
            const auto slot = static_cast<std::size_t>(f);
            const std::vector<RampMove> before = m_moves[slot];
            const PaletteColours beforeColours = m_colours[slot];
            bool feasible = true;
            // One hue turn added to every group of the slot; the loop stops at the first
            // infeasible group and the whole slot is restored below.
            if (m_random.uniform() < kWholePaletteShare) {
                const double turn =
                    m_random.normal() * narrowed(kHueStepStart, kHueStepEnd, progress);
                for (std::size_t g = 0; g < m_groups.size() && feasible; ++g) {
                    RampMove move = before[g];
                    move.hueDegrees += turn;
                    feasible = place(f, g, limited(m_groups[g], move));
                }
            } else {
                const auto g =
                    static_cast<std::size_t>(m_random.below(static_cast<int>(m_groups.size())));
                RampMove move = before[g];
                // Under Keep: below 0.1 a hue jump, below 0.65 a hue step, otherwise a chroma
                // step, since the lightness range is 0. Under Shift: 0.1, 0.55 and 0.8 split hue
                // jump, hue step, chroma and lightness.
                const double kind = m_random.uniform();
                if (kind < kHueJumpShare) {
                    move.hueDegrees = m_random.uniform(0.0, kFullTurn);
                } else if (kind < (shift ? 0.55 : 0.65)) {
                    move.hueDegrees +=
                        m_random.normal() * narrowed(kHueStepStart, kHueStepEnd, progress);
                } else if (!shift || kind < 0.8) {
                    move.chromaScale +=
                        m_random.normal() * narrowed(kChromaStepStart, kChromaStepEnd, progress);
                } else {
                    move.lightnessDelta +=
                        m_random.normal() *
                        narrowed(kLightnessStepStart, kLightnessStepEnd, progress);
                }
                feasible = place(f, g, limited(m_groups[g], move));
            }
            if (feasible) {
                m_evaluator.refresh(slotOf(f));
                const Score trial = score(m_evaluator.slotCount());
                // A change is kept when soft drops by at most the threshold; the best state is
                // judged by better(), smallest distance first.
                if (trial.soft >= current.soft - threshold) {
                    current = trial;
                    if (current.better(best)) {
                        best = current;
                        bestMoves = m_moves;
                        bestColours = m_colours;
                    }
                    continue;
                }
            }
            // Reached for an infeasible or refused change; the slot goes back to its moves and
            // colours from before the step.
            restore(f, before, beforeColours);
        }
        // The best state seen replaces the current one, and each filled slot's colours are written
        // back to the evaluator.
        m_moves = bestMoves;
        m_colours = bestColours;
        for (int f = 0; f < m_filled; ++f) {
            m_evaluator.setColours(slotOf(f), m_colours[static_cast<std::size_t>(f)]);
        }
    }

    // Only colours that differ are sent to the evaluator before the slot is refreshed.
    void restore(int f, const std::vector<RampMove>& moves, const PaletteColours& colours) {
        const auto slot = static_cast<std::size_t>(f);
        m_moves[slot] = moves;
        for (std::size_t c = 0; c < colours.size(); ++c) {
            if (!(m_colours[slot][c] == colours[c])) {
                m_evaluator.setColour(slotOf(f), static_cast<int>(c), colours[c]);
            }
        }
        m_colours[slot] = colours;
        m_evaluator.refresh(slotOf(f));
    }

    const SpreadProblem& m_problem;
    SpreadEvaluator& m_evaluator;
    SpreadRandom m_random;
    std::array<RampColour, kColoursPerPalette> m_base{};
    std::vector<Group> m_groups;
    int m_filled = 0;
    std::vector<std::vector<RampMove>> m_moves;
    std::vector<PaletteColours> m_colours;
};

}  // namespace

std::vector<PaletteColours> searchSpread(const SpreadProblem& problem, SpreadEvaluator& evaluator,
                                         int steps) {
    Search search(problem, evaluator);
    return search.run(steps);
}

}  // namespace sheet
