#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstddef>

#include "sheet/release_layout.h"
#include "sheet/release_variants.h"
#include "sheet/sheet_layout.h"

namespace ui {

// The variant board's two kinds of tiles, each at its place in the board's arrays, the sprite
// tiles first.
inline constexpr std::size_t kSpriteKind = 0;
inline constexpr std::size_t kPortraitKind = 1;
inline constexpr std::array<sheet::VariantKind, 2> kKindsShown = {sheet::VariantKind::Sprite,
                                                                  sheet::VariantKind::Portrait};

// Which kinds of tiles the board shows, in the order its menu offers them.
enum class KindsShown { Both, SpritesOnly, PortraitsOnly };
inline constexpr std::size_t kKindsShownCount = 3;

// The size of a variant's picture: the sheet's for an S file, the upright portrait's for a P file.
inline QSize variantPictureSize(sheet::VariantKind kind) {
    return kind == sheet::VariantKind::Sprite
               ? QSize(sheet::kSheetWidth, sheet::kSheetHeight)
               : QSize(sheet::kPortraitFileWidth, sheet::kPortraitFileHeight);
}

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
