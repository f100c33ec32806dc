/*
 * Moves one ramp colour in OKLCH and rounds it to 8 bits. The result must keep its lightness
 * within the rule's limit of the base's lightness plus the offset. When plain rounding breaks that
 * limit, movedColour searches the 3×3×3 cube of 8-bit colours around the rounded one. From those
 * that keep the limit, it picks the one nearest in OKLab to the gamut-mapped target.
 */
#include "sheet/spread/ramp_move.h"

#include <cmath>
#include <limits>

namespace sheet {

namespace {

constexpr double kFullTurn = 360.0;
constexpr int kMaxChannel = 255;
// A margin inside each lightness limit, so that a colour that keeps it does so by more than any
// difference between the mathematical libraries of two platforms.
constexpr double kLimitMargin = 1e-6;

double squaredDistance(const Oklab& x, const Oklab& y) {
    const double dl = x.lightness - y.lightness;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

double allowedLightness(LightnessRule rule) {
    // The margin is subtracted from the limit, so a colour that lands exactly on the limit is
    // refused.
    return (rule == LightnessRule::Keep ? kKeptLightness : kShiftedLightness) - kLimitMargin;
}

}  // namespace

RampColour rampColourOf(Rgb rgb) {
    return {rgb, oklchOf(oklabOf(rgb))};
}

bool keepsLightness(const RampColour& colour, Rgb moved, const RampMove& move, LightnessRule rule) {
    // The lightness checked is that of the rounded 8-bit colour, not that of the unrounded OKLCH
    // value.
    const double target = colour.lch.lightness + move.lightnessDelta;
    return std::fabs(oklabOf(moved).lightness - target) <= allowedLightness(rule);
}

std::optional<Rgb> movedColour(const RampColour& colour, const RampMove& move, LightnessRule rule) {
    // An empty move gives back the base's own 8-bit value, with no round trip through OKLCH.
    if (move == RampMove{}) {
        return colour.rgb;
    }
    Oklch lch = colour.lch;
    // Adding a full turn keeps the hue in [0, 360) for turns down to -360. For example, hue 10
    // turned by -30 gives fmod(340, 360) = 340.
    lch.hue = std::fmod(lch.hue + move.hueDegrees + kFullTurn, kFullTurn);
    lch.chroma *= move.chromaScale;
    lch.lightness += move.lightnessDelta;
    const Rgb rounded = rgbOf(lch);
    if (keepsLightness(colour, rounded, move, rule)) {
        return rounded;
    }
    // Near black one 8-bit step is a large step of lightness: look among the neighbours.
    const Oklab target = mapIntoSrgbGamut(oklabOf(lch));
    double best = std::numeric_limits<double>::infinity();
    std::optional<Rgb> chosen;
    // The cube includes the rounded colour itself. That colour has already failed, so the
    // lightness check skips it again.
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dg = -1; dg <= 1; ++dg) {
            for (int db = -1; db <= 1; ++db) {
                const int r = rounded.red + dr;
                const int g = rounded.green + dg;
                const int b = rounded.blue + db;
                // A channel outside 0-255 drops the candidate, so colours near black or white have
                // fewer neighbours to try.
                if (r < 0 || g < 0 || b < 0 || r > kMaxChannel || g > kMaxChannel ||
                    b > kMaxChannel) {
                    continue;
                }
                const Rgb candidate{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b)};
                if (!keepsLightness(colour, candidate, move, rule)) {
                    continue;
                }
                const double d = squaredDistance(oklabOf(candidate), target);
                // The comparison is strict, so among equally near candidates the first one in loop
                // order wins: red, then green, then blue, each from -1 upward.
                if (d < best) {
                    best = d;
                    chosen = candidate;
                }
            }
        }
    }
    if (chosen) {
        return chosen;
    }
    if (rule == LightnessRule::Keep) {
        return colour.rgb;
    }
    return std::nullopt;
}

}  // namespace sheet
