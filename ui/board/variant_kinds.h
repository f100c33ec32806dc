#pragma once

#include <QString>
#include <array>
#include <cstddef>

#include "sheet/release_variants.h"

namespace ui {

// The variant board's two kinds of tiles, each at its place in the board's arrays, the sprite
// tiles first.
inline constexpr std::size_t kSpriteKind = 0;
inline constexpr std::size_t kPortraitKind = 1;
inline constexpr std::array<sheet::VariantKind, 2> kKindsShown = {sheet::VariantKind::Sprite,
                                                                  sheet::VariantKind::Portrait};

// The severity slider's steps: hundredths.
inline constexpr int kSeveritySteps = 100;

inline std::size_t kindIndex(sheet::VariantKind kind) {
    return kind == sheet::VariantKind::Sprite ? kSpriteKind : kPortraitKind;
}

// "S3", "P1": a variant as the release names its file.
inline QString variantName(sheet::VariantKind kind, int number) {
    return QString::fromLatin1(sheet::variantLetter(kind)) + QString::number(number);
}

}  // namespace ui
