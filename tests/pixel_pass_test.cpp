// The in-memory pixel pass of ApplyPalettes at lengths around the widths it works in, so that
// both its wide loop and its byte-by-byte tail are seen to stop exactly at the bytes read.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/pixel_edits.h"
#include "tests/sheet_fixture.h"

namespace {

// Expectations below use the layout's numbers directly, not the code's constants.
using fixture::kPixels;
constexpr std::size_t kBuffer = 131072;

bool inBlock(std::size_t offset, std::size_t first) {
    if (offset < first) {
        return false;
    }
    return (offset - first) / 256 < 32 && (offset - first) % 256 < 48;
}

std::uint8_t pattern(std::size_t i) {
    return static_cast<std::uint8_t>(i * 37 + i / 251 + 11);
}

struct PassCase {
    std::size_t size;
    bool oldLayout;
};

// The case's name: the bytes read and the portrait layout, as in "bytes1079_old".
std::string passName(const PassCase& c) {
    return "bytes" + std::to_string(c.size) + (c.oldLayout ? "_old" : "_new");
}
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << passName(c);
}

class PixelPass : public testing::TestWithParam<PassCase> {};

TEST_P(PixelPass, ChangesHighBitsOfBytesReadAndOfTheBlockOnly) {
    const PassCase c = GetParam();
    std::vector<std::uint8_t> bytes(kBuffer);
    for (std::size_t i = 0; i < kBuffer; ++i) {
        bytes[i] = pattern(i);
    }
    sheet::applyPalettesToBytes(bytes.data(), c.size, 5, 12, c.oldLayout);

    const std::size_t first = c.oldLayout ? 52358 : 1158;
    for (std::size_t i = 0; i < kBuffer; ++i) {
        const std::uint8_t before = pattern(i);
        std::uint8_t expected = before;
        if (inBlock(i, first)) {
            expected = static_cast<std::uint8_t>(0xC0 | (before & 0x0F));
        } else if (i >= kPixels && i < c.size) {
            expected = static_cast<std::uint8_t>(0x50 | (before & 0x0F));
        }
        ASSERT_EQ(bytes[i], expected) << "offset " << i << ", " << c.size << " bytes read";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, PixelPass,
    testing::Values(PassCase{0, false}, PassCase{1078, false}, PassCase{1079, true},
                    PassCase{1078 + 63, false}, PassCase{1078 + 64, true},
                    PassCase{1078 + 65, false}, PassCase{1078 + 127, true}, PassCase{5000, false},
                    PassCase{60000, true}, PassCase{126006, false}, PassCase{126006, true}),
    [](const testing::TestParamInfo<PassCase>& test) { return passName(test.param); });

}  // namespace
