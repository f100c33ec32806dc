#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

// A complete Sheet drawn in code for trying the tool: shaded sprite shapes on palette 1, an
// upright face in the old-layout portrait block on palette 9, and sixteen distinct colour ramps.
std::vector<std::uint8_t> makeSampleSheet();

// Writes the 54-byte header of a Sheet made from nothing, as the sample and normalize write it:
// all 256 colours used, 2835 pixels per metre.
void writeSheetHeader(std::uint8_t* bytes);

}  // namespace sheet
