#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/colour_vision.h"
#include "sheet/palette_variants.h"
#include "sheet/release_variants.h"
#include "sheet/sheet_layout.h"

// What a spread is asked to do and what it finds: new colours for some palettes of one kind, so
// that every costume (or look) stands apart from the others under normal vision and the three
// dichromacies. Palettes are numbers 1-16 and colours 0-15, as the user sees them.
namespace sheet {

// The words of the edit, in the window's menu and undo history.
inline constexpr const char* kSpreadCostumesLabel = "Make costumes distinct";
inline constexpr const char* kSpreadLooksLabel = "Make looks distinct";

// Costumes: base palette 1, palettes 1-8, the whole sheet's pixels. Looks: base 9, palettes
// 9-16, the old-layout portrait block's pixels (see variantWeights()).
enum class SpreadKind { Costumes, Looks };

// keep: every colour's OKLab lightness stays within kKeptLightness of the base's. shift: each
// ramp moves by one lightness offset of up to kMaxLightnessOffset, the same for its colours.
enum class LightnessRule { Keep, Shift };

inline constexpr double kKeptLightness = 0.01;
inline constexpr double kMaxLightnessOffset = 0.15;
inline constexpr double kShiftedLightness = 0.005;
inline constexpr double kMinChromaScale = 0.25;
inline constexpr double kMaxChromaScale = 2.0;

// A group of colour numbers (0-15) that shade one material and move together.
using Ramp = std::vector<int>;

struct SpreadRequest {
    SpreadKind kind = SpreadKind::Costumes;
    // The base palette; 0 means the kind's first (1 or 9).
    int from = 0;
    // The palettes to fill; empty means every other palette of the kind not kept.
    std::vector<int> into;
    // Colours left equal to the base's in every palette filled.
    std::vector<int> keptColours = {0};
    // Palettes of the kind that stay as they are; the others keep away from them.
    std::vector<int> keptCostumes;
    // The ramps; empty means the ones found in the base (defaultRamps()).
    std::vector<Ramp> ramps;
    LightnessRule lightness = LightnessRule::Keep;
    std::uint64_t seed = 1;
};

// The closest pair of palettes under one vision.
struct ClosestPair {
    double distance = 0;
    int a = 0;
    int b = 0;
};

// The closest pair under each vision of kVisions, in that order.
using SpreadFigures = std::array<ClosestPair, kVisions.size()>;

// A kept costume whose colours 1-15 equal another palette's of the spread (the base's or another
// kept one's): their distance is 0 whatever the spread proposes.
struct EqualPalettes {
    int kept = 0;
    int equals = 0;
};

// A pair of palettes that still look alike (closer than kAlikeDistance) under one vision.
struct AlikePair {
    Vision vision = Vision::Normal;
    int a = 0;
    int b = 0;
    double distance = 0;
};

struct SpreadResult {
    // The request with its defaults filled in: base, palettes filled, ramps used.
    SpreadRequest request;
    // Colours in no ramp and not kept, which move on their own.
    std::vector<int> singles;
    SpreadFigures before{};
    SpreadFigures after{};
    // The sheet's colour table with the palettes filled; nothing else differs.
    ColourTable table{};
    std::vector<EqualPalettes> equalKept;
    // Every pair still alike after the spread, by vision, then a, then b.
    std::vector<AlikePair> stillAlike;
};

// The first palette of a kind (1 or 9), which is its base unless another is asked for.
int kindFirstPalette(SpreadKind kind);
// The release variants whose pixels weigh in the kind's distances.
VariantKind variantKindOf(SpreadKind kind);
// Whether palette number `palette` (1-16) is one of the kind's eight.
bool paletteOfKind(SpreadKind kind, int palette);

// The request with its defaults filled in (base, palettes filled), ramps left as given.
SpreadRequest withDefaults(const SpreadRequest& request);

// What is wrong with a request, in the words of a usage error naming the bad value ("palette 1
// is the base and cannot be filled"), or empty when nothing is. Checks the defaults filled in.
std::string requestProblem(const SpreadRequest& request);

}  // namespace sheet
