#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sheet {

// A picture of another size than a Sheet's, in the words every refusal of one uses:
// "a 128 × 128 picture, not a 256 × 488 sheet".
std::string pictureSizeText(std::int64_t width, std::int64_t height);

// The first field that keeps `bytes` from being a Sheet (exactly 126006 bytes, "BM", pixel data
// at 1078, a 40-byte info header, 256 x 488 stored bottom-up, 8 bits per pixel, uncompressed),
// in plain words; nothing when it is one. A bitmap of another size is named by its size
// (pictureSizeText()) rather than by its length.
std::optional<std::string> sheetProblem(const std::uint8_t* bytes, std::size_t size);

// Whether the first `size` bytes of a file put its colour table where a Sheet has it, at bytes
// 54-1077: "BM", pixels at 1078, a 40-byte info header, 8 bits per pixel, uncompressed.
bool colourTableAtSheetPlace(const std::uint8_t* bytes, std::size_t size);

// Throws SheetError "<path>: not a 256 × 488 8-bit sheet: <problem>" when `bytes` is no Sheet.
void requireSheet(const std::string& path, const std::uint8_t* bytes, std::size_t size);

// The problem that keeps a file read up to a Sheet's length from being a Sheet, or nothing:
// `bytesRead` bytes are in `bytes` and the file is `fileSize` bytes long. A read that fills the
// limit may have left a longer file's tail unread, so then the file's own length is the one
// checked.
std::optional<std::string> readSheetProblem(const std::uint8_t* bytes, std::size_t bytesRead,
                                            std::uint64_t fileSize);

// Throws SheetError "<path>: not a 256 × 488 8-bit sheet: <problem>" of kind NotASheet, to which
// each front end adds its own way out.
[[noreturn]] void throwNotASheet(const std::string& path, const std::string& problem);

// Throws SheetError as requireSheet() does when readSheetProblem() finds a problem.
void requireReadSheet(const std::string& path, const std::uint8_t* bytes, std::size_t bytesRead,
                      std::uint64_t fileSize);

// Whether palette index p of the colour table in `bytes` is in use: at least one of its 64
// bytes, reserved bytes included, is neither 0 nor 255.
bool PaletteInUse(const std::uint8_t* bytes, int p);

}  // namespace sheet
