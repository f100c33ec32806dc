#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Another program that saves a sheet may write its colour table in an order of its own and
// renumber every pixel to match, as netpbm, Paint.NET and Paint do: every pixel keeps its colour,
// but the palettes no longer hold what the sheet's palettes held. Given the Sheet `before` that
// the window last had of the file at `path` and the Sheet `now` that it holds, returns `now` put
// back in before's order, as normalize --like before makes it; nothing unless `now` is such a
// reordering of colours before's table holds.
std::optional<std::vector<std::uint8_t>> backInSheetOrder(const std::string& path,
                                                          const std::vector<std::uint8_t>& before,
                                                          const std::vector<std::uint8_t>& now);

}  // namespace ui
