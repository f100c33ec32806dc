#pragma once

#include <cstddef>
#include <cstdint>

// The fields of the bitmap layouts other programs write, where they differ from a Sheet's: the
// info header's sizes, the offsets of its fields and the compression methods.
namespace sheet::bmp {

inline constexpr std::size_t kFileHeaderSize = 14;
// Where the file header says the pixels start.
inline constexpr std::size_t kPixelOffsetField = 10;
inline constexpr std::size_t kInfoHeaderStart = kFileHeaderSize;

// Info header sizes: OS/2 1.x, the short and the full OS/2 2.x, and the successors of the
// 40-byte Windows header a Sheet has.
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kOs2ShortHeaderSize = 16;
inline constexpr std::uint32_t kOs2HeaderSize = 64;
inline constexpr std::uint32_t kRgbMasksHeaderSize = 52;
inline constexpr std::uint32_t kRgbaMasksHeaderSize = 56;
inline constexpr std::uint32_t kV4HeaderSize = 108;
inline constexpr std::uint32_t kV5HeaderSize = 124;

// Fields of the OS/2 1.x header, from its start: 16-bit width, height, planes and bits.
inline constexpr std::size_t kCoreWidth = 4;
inline constexpr std::size_t kCoreHeight = 6;
inline constexpr std::size_t kCoreBits = 10;

// Fields of every other header, from its start; compression and on only past 16 bytes.
inline constexpr std::size_t kWidth = 4;
inline constexpr std::size_t kHeight = 8;
inline constexpr std::size_t kBits = 14;
inline constexpr std::size_t kCompression = 16;
inline constexpr std::size_t kImageSize = 20;
inline constexpr std::size_t kColoursUsed = 32;
// The red, green and blue masks: inside headers of 52 bytes and more, else right after it.
inline constexpr std::size_t kMasks = 40;
inline constexpr std::size_t kMaskBytes = 12;

// OS/2 1.x colour-table entries: blue, green, red, with no reserved byte.
inline constexpr std::size_t kCoreEntryBytes = 3;

// Compression methods.
inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitfields = 3;

// RLE escapes: a run of length 0 followed by one of these, or by a literal run's length.
inline constexpr std::uint8_t kEndOfLine = 0;
inline constexpr std::uint8_t kEndOfPicture = 1;
inline constexpr std::uint8_t kDelta = 2;

// Stored rows are padded to a multiple of four bytes.
constexpr std::size_t storedRowBytes(std::size_t width, unsigned bits) {
    return (width * bits + 31) / 32 * 4;
}

}  // namespace sheet::bmp
