#include "sheet/portrait_band.h"

#include <cstddef>

#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

constexpr int kLastBlockColumn = kPortraitBlockFirstColumn + kPortraitBlockWidth - 1;

// Whether the band from stored row `firstRow` holds a portrait and nothing else: some pixel of
// its block drawn in a colour other than 0, the background, and none drawn outside the block.
bool bandHoldsPortraitAlone(const std::uint8_t* bytes, int firstRow) {
    bool portraitDrawn = false;
    for (int row = firstRow; row < firstRow + kBandRows; ++row) {
        for (int x = 0; x < kSheetWidth; ++x) {
            const bool drawn = pixelColour(bytes[pixelOffset(x, row)]) != 0;
            const bool inBlock = x >= kPortraitBlockFirstColumn && x <= kLastBlockColumn;
            if (drawn && !inBlock) {
                return false;
            }
            portraitDrawn = portraitDrawn || drawn;
        }
    }
    return portraitDrawn;
}

}  // namespace

bool PortraitBandInNewLayout(const std::uint8_t* bytes) {
    return bandHoldsPortraitAlone(bytes, kNewBandFirstRow) &&
           !bandHoldsPortraitAlone(bytes, kOldBandFirstRow);
}

}  // namespace sheet
