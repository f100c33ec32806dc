#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

// A complete Sheet drawn in code for trying the tool: shaded sprite shapes on palette 1, an
// upright face in the old-layout portrait block on palette 9, and sixteen distinct colour ramps.
std::vector<std::uint8_t> MakeSampleSheet();

// Writes a valid 54-byte Sheet header (256 colours used) at the start of `bytes`.
void writeSheetHeader(std::uint8_t* bytes);

}  // namespace sheet
