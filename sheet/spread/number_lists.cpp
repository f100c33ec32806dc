/*
 * Reads and writes comma-separated lists of numbers and ranges. parseNumberGroups cuts the text at
 * each comma and expands every item through parseItem, stopping at the first bad one.
 * numberGroupsText writes the groups back, using isRun to decide which groups can be shortened to
 * "A-B".
 */
#include "sheet/spread/number_lists.h"

#include <algorithm>
#include <charconv>

namespace sheet {

namespace {

std::optional<int> parseNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "4x" is refused, and so is a value that does not fit
    // an int.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "A-B" or "A" as the numbers A to B; nothing for an item that is neither.
std::optional<std::vector<int>> parseItem(const std::string& item) {
    const auto dash = item.find('-');
    // With no dash, substr(0, npos) is the whole item. A leading dash, as in "-3", leaves the
    // first part empty, so negative numbers are refused.
    const auto first = parseNumber(item.substr(0, dash));
    const auto last = dash == std::string::npos ? first : parseNumber(item.substr(dash + 1));
    // A range written backwards, such as "8-2", is bad rather than empty.
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (int n = *first; n <= *last; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

bool isRun(const std::vector<int>& group) {
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (group[i] != group[i - 1] + 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

NumberGroups parseNumberGroups(const std::string& text) {
    NumberGroups read;
    std::size_t start = 0;
    // Using <= means a trailing comma still gives a last, empty item. For example, "1," reads "1",
    // then "" at start 2, and reports "" as bad.
    while (start <= text.size()) {
        // Once no comma is left, npos is clamped to the end of the text, so the last item runs to
        // the end.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        std::optional<std::vector<int>> numbers = parseItem(item);
        if (!numbers) {
            read.badItem = item;
            return read;
        }
        read.groups.push_back(std::move(*numbers));
        start = comma + 1;
    }
    return read;
}

std::string numberGroupsText(const std::vector<std::vector<int>>& groups) {
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    for (const std::vector<int>& group : groups) {
        if (group.empty()) {
            continue;
        }
        if (group.size() == 1) {
            add(std::to_string(group.front()));
        } else if (isRun(group)) {
            add(std::to_string(group.front()) + "-" + std::to_string(group.back()));
        } else {
            for (const int n : group) {
                add(std::to_string(n));
            }
        }
    }
    return text;
}

}  // namespace sheet
