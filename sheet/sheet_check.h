#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sheet {

// The first field that keeps `bytes` from being a Sheet (exactly 126006 bytes, "BM", pixel data
// at 1078, a 40-byte info header, 256 x 488 stored bottom-up, 8 bits per pixel, uncompressed),
// in plain words; nothing when it is one.
std::optional<std::string> sheetProblem(const std::uint8_t* bytes, std::size_t size);

// Throws SheetError "<path>: not a 256 × 488 8-bit sheet: <problem>" when `bytes` is no Sheet.
void requireSheet(const std::string& path, const std::uint8_t* bytes, std::size_t size);

}  // namespace sheet
