#include "sheet/variant_likeness.h"

#include <cmath>
#include <cstddef>

#include "sheet/colour_space.h"

namespace sheet {

namespace {

// The array slot of a colour, palette or variant number, which the loops here keep in range.
constexpr std::size_t slot(int number) {
    return static_cast<std::size_t>(number);
}

// Entry `colour` of palette index `palette` as the vision sees it, in OKLab: the simulation's
// linear channels unlimited, the cube root keeping their sign.
Oklab seenEntry(const std::uint8_t* sheetBytes, const VisionMatrix& matrix, int palette,
                int colour) {
    const std::uint8_t* entry = sheetBytes + entryOffset(palette * kColoursPerPalette + colour);
    const Rgb rgb{entry[kRedByte], entry[kGreenByte], entry[kBlueByte]};
    return oklabOf(simulatedLinear(matrix, linearOf(rgb)));
}

double distanceOf(const Oklab& x, const Oklab& y) {
    const double dl = x.lightness - y.lightness;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

// Colours 1-15 of each variant's palette (index 0 unused, as colour 0 is left out).
using VariantColours = std::array<Oklab, kColoursPerPalette>;

VariantColours coloursOf(const std::uint8_t* sheetBytes, const VisionMatrix& matrix,
                         VariantKind kind, int number) {
    VariantColours colours{};
    const int palette = variantPalette(kind, number);
    for (int c = kBackgroundColour + 1; c < kColoursPerPalette; ++c) {
        colours[slot(c)] = seenEntry(sheetBytes, matrix, palette, c);
    }
    return colours;
}

double weightedDistance(const VariantColours& a, const VariantColours& b,
                        const ColourWeights& weights) {
    double sum = 0;
    double total = 0;
    for (int c = kBackgroundColour + 1; c < kColoursPerPalette; ++c) {
        if (weights[slot(c)] == 0) {
            continue;
        }
        sum += weights[slot(c)] * distanceOf(a[slot(c)], b[slot(c)]);
        total += weights[slot(c)];
    }
    return total > 0 ? sum / total : 0.0;
}

// The pairs of one kind's variants in use, appended to `pairs`.
void comparePairs(const std::uint8_t* sheetBytes, const VisionMatrix& matrix, VariantKind kind,
                  const std::vector<int>& numbers, const ColourWeights& weights, bool samePicture,
                  double alikeBelow, std::vector<VariantPair>& pairs) {
    std::array<VariantColours, kVariantsPerKind + 1> colours{};
    for (const int n : numbers) {
        colours[slot(n)] = coloursOf(sheetBytes, matrix, kind, n);
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const int a = numbers[i];
            const int b = numbers[j];
            const double d = weightedDistance(colours[slot(a)], colours[slot(b)], weights);
            pairs.push_back({kind, a, b, d, samePicture || d < alikeBelow});
        }
    }
}

}  // namespace

ColourWeights variantWeights(const EntryCounts& counts, VariantKind kind) {
    const EntryCounts::Counts& source =
        kind == VariantKind::Sprite ? counts.sheet : counts.oldBlock;
    ColourWeights weights{};
    for (int c = 0; c < kColoursPerPalette; ++c) {
        weights[slot(c)] = source[slot(c)];
    }
    return weights;
}

SamePicture samePictureOf(const ColourWeights& weights) {
    std::uint64_t shown = 0;
    for (int c = kBackgroundColour + 1; c < kColoursPerPalette; ++c) {
        shown += weights[slot(c)];
    }
    if (shown > 0) {
        return SamePicture::No;
    }
    return weights[kBackgroundColour] > 0 ? SamePicture::OnlyBackground
                                          : SamePicture::NoPixelOnPaletteOne;
}

std::string samePictureText(VariantKind kind, SamePicture reason) {
    const bool sprite = kind == VariantKind::Sprite;
    const std::string files =
        std::string("every _") + variantLetter(kind) + " file will show the same picture";
    switch (reason) {
        case SamePicture::NoPixelOnPaletteOne:
            return (sprite ? "no pixel is on palette 1: "
                           : "no pixel of the portrait block is on palette 1: ") +
                   files;
        case SamePicture::OnlyBackground:
            return (sprite ? "every pixel on palette 1 is colour 0, the background: "
                           : "every pixel of the portrait block on palette 1 is colour 0, the "
                             "background: ") +
                   files;
        case SamePicture::No:
            break;
    }
    return "";
}

double variantDistance(const std::uint8_t* sheetBytes, const ColourWeights& weights,
                       const VisionMatrix& matrix, VariantKind kind, int a, int b) {
    return weightedDistance(coloursOf(sheetBytes, matrix, kind, a),
                            coloursOf(sheetBytes, matrix, kind, b), weights);
}

VariantLikeness CompareVariants(const std::uint8_t* sheetBytes, const EntryCounts& counts,
                                Vision vision, double severity, double alikeBelow) {
    VariantLikeness likeness;
    likeness.vision = vision;
    likeness.severity = severity;
    likeness.sprites = VariantsInUse(sheetBytes, VariantKind::Sprite);
    likeness.portraits = VariantsInUse(sheetBytes, VariantKind::Portrait);
    const VisionMatrix matrix = visionMatrix(vision, severity);
    const ColourWeights sprite = variantWeights(counts, VariantKind::Sprite);
    const ColourWeights portrait = variantWeights(counts, VariantKind::Portrait);
    likeness.sameSprites = samePictureOf(sprite);
    likeness.samePortraits = samePictureOf(portrait);
    comparePairs(sheetBytes, matrix, VariantKind::Sprite, likeness.sprites, sprite,
                 likeness.sameSprites != SamePicture::No, alikeBelow, likeness.pairs);
    comparePairs(sheetBytes, matrix, VariantKind::Portrait, likeness.portraits, portrait,
                 likeness.samePortraits != SamePicture::No, alikeBelow, likeness.pairs);
    return likeness;
}

VariantLikeness CompareVariants(const std::uint8_t* sheetBytes, Vision vision, double severity,
                                double alikeBelow) {
    return CompareVariants(sheetBytes, CountEntries(sheetBytes), vision, severity, alikeBelow);
}

}  // namespace sheet
