#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/colour_vision.h"
#include "sheet/entry_counts.h"
#include "sheet/release_variants.h"
#include "sheet/sheet_layout.h"

// How alike the release's variants of a sheet look, under a vision. Only the pixels on palette
// 1 (pixel bytes 0-15) differ between the files of one kind, since each file carries its own
// palette in palette 1's place; so the distance of two variants is the pixel-weighted mean OKLab
// distance between their colours 1-15:
//   d(a, b) = sum over c of n_c * |a_c - b_c| / sum over c of n_c,
// with n_c the pixel bytes equal to c (over the whole sheet for S files, over the old-layout
// portrait block for P files, which they are cut from) and a_c entry c of variant a's palette as
// the vision sees it, in OKLab: the simulation matrix's linear result before any limit to 0-1
// (only what is drawn is limited), the cube root keeping its sign. Colour 0 is the background
// and left out.
namespace sheet {

// Two variants closer than this look alike.
inline constexpr double kAlikeDistance = 0.04;

// The colour of palette 1 that the distances leave out.
inline constexpr int kBackgroundColour = 0;

// Why every file of a kind shows the same picture, when they all do.
enum class SamePicture {
    No,
    // No pixel that the files show is on palette 1.
    NoPixelOnPaletteOne,
    // Every such pixel is colour 0, the background.
    OnlyBackground,
};

// The pixels on palette 1 that weigh in the distances, per colour (entries 0-15).
using ColourWeights = std::array<std::uint32_t, kColoursPerPalette>;

// The weights of S files (the whole sheet) and of P files (the old-layout portrait block).
ColourWeights variantWeights(const EntryCounts& counts, VariantKind kind);

// Why the files of a kind with these weights all show the same picture, or SamePicture::No.
SamePicture samePictureOf(const ColourWeights& weights);

// The report's words for it, e.g. "no pixel is on palette 1: every _S file will show the same
// picture"; empty for SamePicture::No.
std::string samePictureText(VariantKind kind, SamePicture reason);

struct VariantPair {
    VariantKind kind = VariantKind::Sprite;
    // The variant numbers (1-8), a < b.
    int a = 0;
    int b = 0;
    double distance = 0;
    bool alike = false;
};

// The variants of one sheet compared under one vision.
struct VariantLikeness {
    Vision vision = Vision::Normal;
    double severity = kFullSeverity;
    // The variants the release writes, ascending (see VariantsInUse()).
    std::vector<int> sprites;
    std::vector<int> portraits;
    SamePicture sameSprites = SamePicture::No;
    SamePicture samePortraits = SamePicture::No;
    // Every pair of variants in use: the S pairs, then the P pairs, each by a then b. When every
    // file of a kind shows the same picture, its pairs have distance 0 and look alike.
    std::vector<VariantPair> pairs;
};

// The distance between variants a and b (1-8) of `kind` of the Sheet image `sheetBytes`, whose
// colours `matrix` sees and whose pixels weigh `weights`; 0 when no colour 1-15 weighs anything.
double variantDistance(const std::uint8_t* sheetBytes, const ColourWeights& weights,
                       const VisionMatrix& matrix, VariantKind kind, int a, int b);

// Every pair of variants in use of the Sheet image `sheetBytes` (126006 bytes), under `vision`
// at `severity`; a pair closer than `alikeBelow` looks alike. `counts` are the sheet's own
// (CountEntries()), so that several visions share one count.
VariantLikeness CompareVariants(const std::uint8_t* sheetBytes, const EntryCounts& counts,
                                Vision vision, double severity = kFullSeverity,
                                double alikeBelow = kAlikeDistance);
VariantLikeness CompareVariants(const std::uint8_t* sheetBytes, Vision vision,
                                double severity = kFullSeverity,
                                double alikeBelow = kAlikeDistance);

}  // namespace sheet
