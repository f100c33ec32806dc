#pragma once

#include <cstdint>

namespace sheet {

// Whether palette index p of the colour table in `bytes` is in use: at least one of its 64
// bytes, reserved bytes included, is neither 0 nor 255.
bool PaletteInUse(const std::uint8_t* bytes, int p);

}  // namespace sheet
