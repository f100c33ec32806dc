#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheet {

// Another program that saves a sheet may write its colour table in an order of its own and
// renumber every pixel to follow its colours, as netpbm, Paint.NET and Paint do: every pixel keeps
// its colour, but the palettes no longer hold what the sheet's palettes held. Whether the Sheet
// `now` is such a reordering of the Sheet `before`: its colour table and its pixel bytes both
// changed, and every pixel shows the colour it showed in `before`. A program that changed colours
// and left the pixel bytes alone (a palette copied over another) made no reordering, whatever
// its table still holds.
bool isColourReorder(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now);

// Given the Sheet `before` that the window last had of the file at `path` and the Sheet `now`
// that it holds, returns `now` put back in before's order, as normalize --like before makes it;
// nothing unless `now` is a reordering of before's colours (isColourReorder()) that the put-back
// changes.
std::optional<std::vector<std::uint8_t>> backInSheetOrder(const std::string& path,
                                                          const std::vector<std::uint8_t>& before,
                                                          const std::vector<std::uint8_t>& now);

}  // namespace sheet
