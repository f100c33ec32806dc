#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/sheet_layout.h"

// The layout of the release files: the "_S" copies of a demo sheet, one per sprite palette in use,
// and the upright 32 x 48 "_P" portrait files cut from the raw sheet, one per portrait palette.
namespace sheet {

// Sprite palettes 0-7 give S1-S8; portrait palettes 8-15 give P1-P8. Each release file carries
// its palette in the place of palette 0.
inline constexpr int kFirstSpritePalette = 0;
inline constexpr int kLastSpritePalette = 7;
inline constexpr int kFirstPortraitPalette = 8;
inline constexpr int kLastPortraitPalette = 15;
inline constexpr int kReleasePaletteSlot = 0;

inline constexpr const char* kSpriteFileMark = "_S";
inline constexpr const char* kPortraitFileMark = "_P";
// The extension that the demo sheets are searched by, and the length of the Ext of a name.
inline constexpr const char* kSheetExtension = ".bmp";
inline constexpr std::size_t kExtensionLength = 4;

// The portrait file: the raw sheet's header and colour table, then the portrait upright, 32
// pixels wide (the band's rows) and 48 high (the block's columns). 32 is a multiple of four, so
// its stored rows carry no fill bytes.
inline constexpr int kPortraitFileWidth = kPortraitBlockHeight;
inline constexpr int kPortraitFileHeight = kPortraitBlockWidth;
inline constexpr std::size_t kPortraitFileRowBytes = static_cast<std::size_t>(kPortraitFileWidth);
inline constexpr std::size_t kPortraitPixelBytes =
    kPortraitFileRowBytes * static_cast<std::size_t>(kPortraitFileHeight);
inline constexpr std::size_t kPortraitFileSize = kPixelDataOffset + kPortraitPixelBytes;
inline constexpr std::uint32_t kPortraitColoursUsed = 0;
inline constexpr std::uint32_t kPortraitColoursImportant = 0;

// The last stored row of the old-layout band, where column 0 of the portrait file comes from.
inline constexpr int kOldBandLastRow = kOldBandFirstRow + kBandRows - 1;

// The raw sheet byte that becomes pixel `column` (0-31) of stored row `row` (0-47) of the portrait
// file: raw stored row 231 - column, column 80 + row, i.e. the old-layout portrait block turned a
// quarter turn counter-clockwise as seen in the picture.
constexpr std::size_t portraitSourceOffset(int row, int column) {
    return pixelOffset(kPortraitBlockFirstColumn + row, kOldBandLastRow - column);
}

// The portrait file byte of pixel `column` of stored row `row`.
constexpr std::size_t portraitTargetOffset(int row, int column) {
    return kPixelDataOffset + kPortraitFileRowBytes * static_cast<std::size_t>(row) +
           static_cast<std::size_t>(column);
}

// The cut's origin: portrait file byte 1078 comes from this raw byte, and each step along a
// portrait row goes one raw row down.
inline constexpr std::size_t kPortraitCutOrigin = portraitSourceOffset(0, 0);

static_assert(kPortraitFileSize == 2614);
static_assert(kPortraitPixelBytes == static_cast<std::size_t>(kPortraitBlockPixels));
static_assert(kPortraitCutOrigin == 60294);
static_assert(portraitSourceOffset(0, 1) == kPortraitCutOrigin - kRowBytes);
static_assert(portraitSourceOffset(kPortraitFileHeight - 1, kPortraitFileWidth - 1) ==
              kOldPortraitBlockOffset + kPortraitBlockWidth - 1);
static_assert(portraitTargetOffset(kPortraitFileHeight - 1, kPortraitFileWidth - 1) ==
              kPortraitFileSize - 1);
// Source (52358-60341) and destination (1078-2613) do not overlap, so the cut works in place.
static_assert(kPortraitFileSize <= kOldPortraitBlockOffset);

}  // namespace sheet
