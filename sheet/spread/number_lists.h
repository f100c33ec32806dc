#pragma once

#include <optional>
#include <string>
#include <vector>

// The list syntax of the spread's options: comma-separated items, each a number "4" or a range
// "A-B" (A <= B), as in "2-8", "2,4,6" and the ramps "1-3,4-6,9-11". The command line and the
// window read and write lists through these, so both take the same text.
namespace sheet {

struct NumberGroups {
    // Each item's numbers, ascending, in the order the items stand.
    std::vector<std::vector<int>> groups;
    // The first item that is not a number or a range A-B; empty when every item is one.
    std::optional<std::string> badItem;
};

// Reads `text` item by item; an empty text is one empty item, which is bad.
NumberGroups parseNumberGroups(const std::string& text);

// The groups as the list syntax writes them: a run of consecutive numbers as "A-B", one number as
// "A", items joined by commas ("1-3,4-6"); a group that is no run is written number by number.
std::string numberGroupsText(const std::vector<std::vector<int>>& groups);

}  // namespace sheet
