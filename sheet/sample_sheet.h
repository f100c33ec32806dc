#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

// A complete Sheet drawn in code for trying the tool: shaded sprite shapes on palette 1, an
// upright face in the old-layout portrait block on palette 9, and sixteen distinct colour ramps.
std::vector<std::uint8_t> makeSampleSheet();

}  // namespace sheet
