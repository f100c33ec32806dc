#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/spread/number_lists.h"

// The spread's list syntax, as the command line's options and the window's ramps field take it.
namespace {

using Groups = std::vector<std::vector<int>>;

TEST(NumberLists, ReadsNumbersAndRangesItemByItem) {
    const sheet::NumberGroups read = sheet::parseNumberGroups("1-3,7,9-11");
    EXPECT_FALSE(read.badItem.has_value());
    EXPECT_EQ(read.groups, (Groups{{1, 2, 3}, {7}, {9, 10, 11}}));
    EXPECT_EQ(sheet::parseNumberGroups("2-2").groups, (Groups{{2}}));
}

TEST(NumberLists, NamesTheFirstBadItem) {
    for (const auto& [text, bad] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"1-3,", ""}, {"1,x,y", "x"}, {"5-3", "5-3"}, {"1-", "1-"}, {"1 ", "1 "}}) {
        const sheet::NumberGroups read = sheet::parseNumberGroups(text);
        ASSERT_TRUE(read.badItem.has_value()) << text;
        EXPECT_EQ(*read.badItem, bad) << text;
    }
}

// What the window writes in its ramps field reads back as the same ramps.
TEST(NumberLists, WritesRunsAsRangesThatReadBackTheSame) {
    const Groups ramps{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {15}};
    EXPECT_EQ(sheet::numberGroupsText(ramps), "1-14,15");
    EXPECT_EQ(sheet::parseNumberGroups(sheet::numberGroupsText(ramps)).groups, ramps);
    EXPECT_EQ(sheet::numberGroupsText({{2, 4}, {}}), "2,4");
    EXPECT_EQ(sheet::numberGroupsText({}), "");
}

}  // namespace
