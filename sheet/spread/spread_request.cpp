/*
 * Fills in a spread request's defaults and checks it, returning the first problem found as a
 * sentence for a usage error, or an empty string. A kind's palettes start at 1 for costumes and 9
 * for looks and span kVariantsPerKind numbers. requestProblem checks the filled-in request in a
 * fixed order: the base, the filled then the kept palettes, their overlap, the kept colours, and
 * last the ramps, stopping at the first error.
 */
#include "sheet/spread/spread_request.h"

#include <algorithm>
#include <array>

namespace sheet {

namespace {

constexpr int kLooksFirstPalette = 9;
constexpr int kLastColour = kColoursPerPalette - 1;

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string paletteProblem(const std::vector<int>& palettes, const char* what) {
    for (const int p : palettes) {
        // Only the 1-16 range is checked here; membership of the kind is checked by the caller
        // after this.
        if (p < 1 || p > kPaletteCount) {
            return std::string(what) + " palette " + std::to_string(p) + " is not a palette 1-16";
        }
    }
    return "";
}

std::string colourProblem(int colour, const char* what) {
    if (colour < 0 || colour > kLastColour) {
        return std::string(what) + " colour " + std::to_string(colour) + " is not a colour 0-15";
    }
    return "";
}

}  // namespace

int kindFirstPalette(SpreadKind kind) {
    return kind == SpreadKind::Costumes ? 1 : kLooksFirstPalette;
}

VariantKind variantKindOf(SpreadKind kind) {
    return kind == SpreadKind::Costumes ? VariantKind::Sprite : VariantKind::Portrait;
}

bool paletteOfKind(SpreadKind kind, int palette) {
    const int first = kindFirstPalette(kind);
    return palette >= first && palette < first + kVariantsPerKind;
}

SpreadRequest withDefaults(const SpreadRequest& request) {
    SpreadRequest filled = request;
    // The base is settled first so that the default into, derived next, leaves it out.
    if (filled.from == 0) {
        filled.from = kindFirstPalette(filled.kind);
    }
    if (filled.into.empty()) {
        const int first = kindFirstPalette(filled.kind);
        // For costumes with base 1 and kept palette 3, the header's palettes 1-8 give into 2, 4,
        // 5, 6, 7, 8.
        for (int p = first; p < first + kVariantsPerKind; ++p) {
            if (p != filled.from && !contains(filled.keptCostumes, p)) {
                filled.into.push_back(p);
            }
        }
    }
    return filled;
}

std::string requestProblem(const SpreadRequest& given) {
    // Because the defaults are filled in first, an empty into is never reported, and the default
    // into holds neither the base nor a kept palette.
    const SpreadRequest request = withDefaults(given);
    const std::string kindName = request.kind == SpreadKind::Costumes ? "costumes" : "looks";
    const int first = kindFirstPalette(request.kind);
    const std::string range =
        std::to_string(first) + "-" + std::to_string(first + kVariantsPerKind - 1);
    // The range check comes before the kind check, so a base of 20 gets the 1-16 message rather
    // than the kind's range.
    if (std::string p = paletteProblem({request.from}, "base"); !p.empty()) {
        return p;
    }
    if (!paletteOfKind(request.kind, request.from)) {
        return "base palette " + std::to_string(request.from) + " is not one of the " + kindName +
               "' palettes " + range;
    }
    // The same checks run over the filled palettes and then the kept ones, with what naming the
    // list in each message.
    for (const auto& [palettes, what] :
         {std::pair{&request.into, "filled"}, std::pair{&request.keptCostumes, "kept"}}) {
        if (std::string p = paletteProblem(*palettes, what); !p.empty()) {
            return p;
        }
        for (const int p : *palettes) {
            if (!paletteOfKind(request.kind, p)) {
                return std::string(what) + " palette " + std::to_string(p) + " is not one of the " +
                       kindName + "' palettes " + range;
            }
            if (p == request.from) {
                return std::string(what) + " palette " + std::to_string(p) + " is the base palette";
            }
            // A duplicate is reported at its first occurrence in the list.
            if (std::count(palettes->begin(), palettes->end(), p) > 1) {
                return std::string(what) + " palette " + std::to_string(p) + " is named twice";
            }
        }
    }
    // A palette may not be both filled and kept; this is checked only after both lists are known
    // to be valid.
    for (const int p : request.into) {
        if (contains(request.keptCostumes, p)) {
            return "palette " + std::to_string(p) + " is both kept and filled";
        }
    }
    for (const int c : request.keptColours) {
        if (std::string p = colourProblem(c, "kept"); !p.empty()) {
            return p;
        }
    }
    // rampOf records which ramp has taken each colour so far, -1 meaning none, so a colour seen a
    // second time is an overlap.
    std::array<int, kColoursPerPalette> rampOf{};
    rampOf.fill(-1);
    for (std::size_t r = 0; r < request.ramps.size(); ++r) {
        if (request.ramps[r].empty()) {
            // Ramps are numbered from 1 in messages, as the user sees them.
            return "ramp " + std::to_string(r + 1) + " has no colour";
        }
        for (const int c : request.ramps[r]) {
            // The colour's range is checked before it indexes rampOf.
            if (std::string p = colourProblem(c, "ramp"); !p.empty()) {
                return p;
            }
            if (rampOf[static_cast<std::size_t>(c)] >= 0) {
                return "ramps overlap: colour " + std::to_string(c) + " is in two ramps";
            }
            if (contains(request.keptColours, c)) {
                return "ramp colour " + std::to_string(c) + " is a kept colour";
            }
            rampOf[static_cast<std::size_t>(c)] = static_cast<int>(r);
        }
    }
    return "";
}

}  // namespace sheet
