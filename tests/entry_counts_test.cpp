// The pixel counts per colour-table entry against a plain count of every pixel, on sheets made
// of long runs, of noise and of runs that stop at every column near the portrait block's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sheet/entry_counts.h"
#include "sheet/sample_sheet.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

using fixture::kPixels;

struct CountCase {
    std::string name;
    std::function<Bytes()> make;
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class EntryCounts : public testing::TestWithParam<CountCase> {};

TEST_P(EntryCounts, MatchAPlainCountOfEveryPixel) {
    const Bytes bytes = GetParam().make();
    ASSERT_EQ(bytes.size(), 126006u);
    const fixture::PlainCounts expected = fixture::plainEntryCounts(bytes);
    const sheet::EntryCounts counts = sheet::CountEntries(bytes.data());
    for (int e = 0; e < 256; ++e) {
        ASSERT_EQ(counts.sheet[e], expected.sheet[e]) << "entry " << e;
        ASSERT_EQ(counts.oldBlock[e], expected.oldBlock[e]) << "entry " << e;
        ASSERT_EQ(counts.newBlock[e], expected.newBlock[e]) << "entry " << e;
        ASSERT_EQ(counts.spriteArea(e),
                  expected.sheet[e] - expected.oldBlock[e] - expected.newBlock[e]);
    }
    EXPECT_EQ(&counts.block(true), &counts.oldBlock);
    EXPECT_EQ(&counts.block(false), &counts.newBlock);
}

Bytes noise() {
    Bytes bytes = fixture::makeSheet();
    std::mt19937 random(21);
    for (std::size_t i = kPixels; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Runs of lengths 1 to 40 of changing values: every run edge falls somewhere in a word, at a
// word's edge and on the block's first and last columns.
Bytes shortRuns() {
    Bytes bytes = fixture::makeSheet();
    std::size_t i = kPixels;
    for (int run = 1; i < bytes.size(); run = run % 40 + 1) {
        for (int k = 0; k < run && i < bytes.size(); ++k, ++i) {
            bytes[i] = static_cast<std::uint8_t>(run * 7);
        }
    }
    return bytes;
}

// One background with a single different pixel at each column of the rows around both blocks.
Bytes loneDots() {
    Bytes bytes = fixture::makeUniformSheet(0x25);
    for (int row : {0, 1, 31, 32, 199, 200, 215, 231, 232, 487}) {
        bytes[kPixels + 256 * row + (row * 13) % 256] = 0x91;
        for (int x : {79, 80, 87, 88, 127, 128}) {
            bytes[kPixels + 256 * row + x] = static_cast<std::uint8_t>(x);
        }
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, EntryCounts,
    testing::Values(CountCase{"uniform", [] { return fixture::makeUniformSheet(0x37); }},
                    CountCase{"pattern", fixture::makeSheet}, CountCase{"noise", noise},
                    CountCase{"shortRuns", shortRuns}, CountCase{"loneDots", loneDots},
                    CountCase{"oldBlockOn11", fixture::makeSheetWithOldBlock},
                    CountCase{"sample", sheet::makeSampleSheet}),
    fixture::CaseName{});

TEST(EntryCountsByHand, AUniformSheetWithItsOldBlockOnAnotherEntry) {
    const sheet::EntryCounts counts = sheet::CountEntries(fixture::makeSheetWithOldBlock().data());
    EXPECT_EQ(counts.sheet[0x25], 124928u - 1536u);
    EXPECT_EQ(counts.sheet[0xA1], 1536u);
    EXPECT_EQ(counts.oldBlock[0xA1], 1536u);
    EXPECT_EQ(counts.oldBlock[0x25], 0u);
    EXPECT_EQ(counts.newBlock[0x25], 1536u);
    EXPECT_EQ(counts.spriteArea(0x25), 124928u - 2u * 1536u);
    EXPECT_EQ(counts.spriteArea(0xA1), 0u);
}

}  // namespace
