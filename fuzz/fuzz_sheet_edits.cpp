// The check, then every edit in memory, then the check again. The input is a file as the edit
// cycle reads it into the work buffer; its last three bytes choose the edits' arguments. For a
// file the check accepts, each edit must keep it a Sheet of the same length, change only the
// bytes that edit may change, and each band move followed by its inverse must give back the
// input. The expected bytes are worked out here from the layout, not by the edits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_layout.h"

namespace {

constexpr std::size_t kBufferSize = 131072;
constexpr std::size_t kSheetSize = 126006;
constexpr std::size_t kPixels = 1078;
constexpr std::size_t kRow = 256;

using Buffer = std::vector<std::uint8_t>;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inBlock(std::size_t offset, std::size_t first) {
    if (offset < first) {
        return false;
    }
    const std::size_t delta = offset - first;
    return delta / kRow < 32 && delta % kRow < 48;
}

void checkApplyPalettes(const Buffer& input, std::size_t read, int sprite, int portrait,
                        bool oldLayout) {
    Buffer out = input;
    sheet::applyPalettesToBytes(out.data(), read, sprite, portrait, oldLayout);
    const std::size_t block = oldLayout ? kPixels + kRow * 200 + 80 : kPixels + 80;
    for (std::size_t i = 0; i < kBufferSize; ++i) {
        const bool portraitByte = inBlock(i, block);
        const bool spriteByte = i >= kPixels && i < read;
        if (!portraitByte && !spriteByte) {
            require(out[i] == input[i]);
            continue;
        }
        require((out[i] & 0x0F) == (input[i] & 0x0F));
        require(out[i] >> 4 == (portraitByte ? portrait : sprite));
    }
    require(!sheet::sheetProblem(out.data(), read));
}

void checkCopyPalette(const Buffer& input, std::size_t read, int source, int target) {
    Buffer out = input;
    sheet::copyPaletteInBytes(out.data(), source, target);
    const std::size_t from = 54 + 64 * static_cast<std::size_t>(source);
    const std::size_t to = 54 + 64 * static_cast<std::size_t>(target);
    for (std::size_t i = 0; i < kBufferSize; ++i) {
        require(out[i] == (i >= to && i < to + 64 ? input[from + (i - to)] : input[i]));
    }
    require(!sheet::sheetProblem(out.data(), read));
}

// Stored row `row` of the sheet in `bytes`, as a pointer to its first byte.
const std::uint8_t* row(const Buffer& bytes, std::size_t r) {
    return bytes.data() + kPixels + kRow * r;
}

void checkBandMoves(const Buffer& input, std::size_t read) {
    Buffer band(8192, 0);
    Buffer moved = input;
    sheet::moveBandToNewLayout(moved.data(), band.data());
    for (std::size_t r = 0; r < 232; ++r) {
        const std::size_t from = r < 32 ? 200 + r : r - 32;
        require(std::equal(row(moved, r), row(moved, r) + kRow, row(input, from)));
    }
    require(std::equal(moved.begin(), moved.begin() + kPixels, input.begin()));
    require(std::equal(moved.begin() + kPixels + kRow * 232, moved.end(),
                       input.begin() + kPixels + kRow * 232));
    require(!sheet::sheetProblem(moved.data(), read));
    sheet::moveBandToOldLayout(moved.data(), band.data());
    require(moved == input);

    Buffer back = input;
    sheet::moveBandToOldLayout(back.data(), band.data());
    require(!sheet::sheetProblem(back.data(), read));
    sheet::moveBandToNewLayout(back.data(), band.data());
    require(back == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The work buffer keeps what earlier files left beyond the bytes read.
    Buffer buffer(kBufferSize, 0xA5);
    const std::size_t read = std::min(size, kSheetSize);
    std::copy_n(data, read, buffer.begin());
    if (sheet::sheetProblem(buffer.data(), size)) {
        return 0;
    }
    require(read == kSheetSize);
    const std::uint8_t a = data[size - 1];
    const std::uint8_t b = data[size - 2];
    const std::uint8_t c = data[size - 3];
    checkApplyPalettes(buffer, read, a & 0x0F, b & 0x0F, (c & 1) != 0);
    checkApplyPalettes(buffer, read, 0, 0, false);
    checkCopyPalette(buffer, read, a >> 4, b >> 4);
    checkBandMoves(buffer, read);
    return 0;
}
