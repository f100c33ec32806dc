// The outside-change watch under a stream of saves: each change is shown within the longest wait,
// however often the file is saved, and a lone change still waits for the file to settle.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ui/document/settle_deadline.h"
#include "ui/document/sheet_watcher.h"

namespace {

struct SaveStream {
    std::string name;
    // Milliseconds between two saves, and how many saves there are.
    int gapMs;
    int saves;
};

void PrintTo(const SaveStream& stream, std::ostream* os) {
    *os << stream.name;
}

class SettleDeadlineTest : public testing::TestWithParam<SaveStream> {};

// Plays the saves on a clock of its own, firing the watcher's timer whenever it falls due before
// the next save, and gives the moments the view was reloaded.
std::vector<std::int64_t> reloadsOf(const SaveStream& stream, std::vector<std::int64_t>& saves) {
    ui::SettleDeadline deadline(ui::SheetWatcher::kTimes);
    std::vector<std::int64_t> reloads;
    std::int64_t due = -1;
    for (int i = 0; i < stream.saves; ++i) {
        const std::int64_t now = static_cast<std::int64_t>(i) * stream.gapMs;
        if (due >= 0 && due <= now) {
            reloads.push_back(due);
            deadline.reported();
        }
        saves.push_back(now);
        due = now + deadline.changeSeen(now);
    }
    reloads.push_back(due);
    return reloads;
}

TEST_P(SettleDeadlineTest, EverySaveIsShownWithinTheLongestWait) {
    std::vector<std::int64_t> saves;
    const std::vector<std::int64_t> reloads = reloadsOf(GetParam(), saves);
    for (const std::int64_t save : saves) {
        bool shown = false;
        for (const std::int64_t reload : reloads) {
            shown = shown ||
                    (reload >= save && reload - save <= ui::SheetWatcher::kTimes.longestWaitMs);
        }
        EXPECT_TRUE(shown) << "the save at " << save << " ms";
    }
    // The last save is shown once the file settled after it, or sooner, never later.
    EXPECT_LE(reloads.back() - saves.back(), ui::SheetWatcher::kTimes.settleMs);
}

INSTANTIATE_TEST_SUITE_P(Streams, SettleDeadlineTest,
                         testing::Values(SaveStream{"EveryFiftyFiveMsForTwoSeconds", 55, 37},
                                         SaveStream{"EveryTenMsForThreeSeconds", 10, 300},
                                         SaveStream{"TwoSavesFarApart", 1000, 2},
                                         SaveStream{"OneSave", 55, 1}),
                         [](const testing::TestParamInfo<SaveStream>& tested) {
                             return tested.param.name;
                         });

TEST(SettleDeadline, ALoneChangeWaitsForTheFileToSettleAndABurstNoLongerThanTheLongestWait) {
    ui::SettleDeadline deadline({.settleMs = 100, .longestWaitMs = 500});
    EXPECT_EQ(deadline.changeSeen(1000), 100);
    EXPECT_EQ(deadline.changeSeen(1090), 100);
    EXPECT_EQ(deadline.changeSeen(1450), 50);
    EXPECT_EQ(deadline.changeSeen(1600), 0);
    deadline.reported();
    EXPECT_EQ(deadline.changeSeen(1700), 100);
}

}  // namespace
