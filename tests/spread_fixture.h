#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/oklab_oracle.h"
#include "tests/sheet_fixture.h"

// What the spread's suites check against, worked out here apart from the code under test: the
// distance of two palettes under a vision from the published matrices and Ottosson's OKLab, the
// weights counted from the pixel bytes, and character sheets drawn by hand in another way than
// the benchmark's generator draws its own.
namespace spread_fixture {

using fixture::Bytes;

using oklab_oracle::Lab;
using oklab_oracle::labOf;
using oklab_oracle::labOf8;

// The colour of entry (palette index p, colour c).
std::array<int, 3> colourAt(const Bytes& sheet, int p, int c);

// The smallest distance over every pair of palette indices in `palettes` and the four visions,
// with the pixels of bytes 0-15 over the whole sheet (`portrait` false) or the old-layout
// portrait block as weights.
double smallestDistance(const Bytes& sheet, const std::vector<int>& palettes,
                        bool portrait = false);

// The 45-degree baseline of costumes 2-8 (palette indices 1-7) from base index 0.
Bytes turnedBaseline(const Bytes& sheet);

struct HandSheet {
    std::string name;
    Bytes bytes;
};

// Five characters: a knight, a mage, a rogue, a villager and a slime, palettes 2-8 copies of 1.
std::vector<HandSheet> handDrawnSheets();

}  // namespace spread_fixture
