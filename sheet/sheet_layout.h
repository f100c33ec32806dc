#pragma once

#include <cstddef>
#include <cstdint>

// The fixed byte layout of a Sheet: an uncompressed 8-bit, 256 x 488 BMP whose colour table is
// sixteen palettes of sixteen colours. Every offset used by an edit is named here.
namespace sheet {

// Header fields (all little-endian).
inline constexpr std::size_t kSignatureOffset = 0;
inline constexpr std::size_t kFileSizeOffset = 2;
inline constexpr std::size_t kPixelDataOffsetField = 10;
inline constexpr std::size_t kInfoHeaderSizeOffset = 14;
inline constexpr std::size_t kWidthOffset = 18;
inline constexpr std::size_t kHeightOffset = 22;
inline constexpr std::size_t kPlanesOffset = 26;
inline constexpr std::size_t kBitsPerPixelOffset = 28;
inline constexpr std::size_t kCompressionOffset = 30;
inline constexpr std::size_t kImageSizeOffset = 34;
inline constexpr std::size_t kResolutionOffset = 38;
inline constexpr std::size_t kVerticalResolutionOffset = 42;
inline constexpr std::size_t kColoursUsedOffset = 46;
inline constexpr std::size_t kColoursImportantOffset = 50;
inline constexpr std::size_t kHeaderSize = 54;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint16_t kPlanes = 1;
inline constexpr std::uint32_t kNoCompression = 0;

// Colour table: 256 entries of blue, green, red, reserved.
inline constexpr std::size_t kColourTableOffset = 54;
inline constexpr std::size_t kEntryBytes = 4;
inline constexpr std::size_t kEntryCount = 256;
inline constexpr std::size_t kColourTableSize = kEntryBytes * kEntryCount;
inline constexpr std::size_t kBlueByte = 0;
inline constexpr std::size_t kGreenByte = 1;
inline constexpr std::size_t kRedByte = 2;
inline constexpr std::size_t kReservedByte = 3;

// Palettes: sixteen runs of sixteen entries.
inline constexpr int kPaletteCount = 16;
inline constexpr int kColoursPerPalette = 16;
inline constexpr std::size_t kPaletteBytes = kEntryBytes * kColoursPerPalette;

// Pixel data: 488 stored rows of 256 bytes, bottom-up, no row padding.
inline constexpr std::size_t kPixelDataOffset = 1078;
inline constexpr int kSheetWidth = 256;
inline constexpr int kSheetHeight = 488;
inline constexpr std::size_t kRowBytes = 256;
inline constexpr std::size_t kPixelDataSize = kRowBytes * kSheetHeight;
inline constexpr std::size_t kSheetFileSize = kPixelDataOffset + kPixelDataSize;
inline constexpr std::uint16_t kBitsPerPixel = 8;

// Read limits: a whole Sheet for edits, header and colour table for the swatch display.
inline constexpr std::int32_t kSheetReadLimit = static_cast<std::int32_t>(kSheetFileSize);
inline constexpr std::int32_t kDisplayReadLimit = static_cast<std::int32_t>(kPixelDataOffset);

// Portrait band: 32 stored rows, at rows 200-231 in the old layout and rows 0-31 in the new one.
inline constexpr int kBandRows = 32;
inline constexpr std::size_t kBandBytes = kRowBytes * kBandRows;
inline constexpr int kOldBandFirstRow = 200;
inline constexpr int kNewBandFirstRow = 0;

// Portrait block: columns 80-127 of the band's rows, 1536 pixels.
inline constexpr int kPortraitBlockFirstColumn = 80;
inline constexpr int kPortraitBlockWidth = 48;
inline constexpr int kPortraitBlockHeight = kBandRows;
inline constexpr int kPortraitBlockPixels = kPortraitBlockWidth * kPortraitBlockHeight;

// Working buffers.
inline constexpr std::size_t kWorkBufferSize = 131072;
inline constexpr std::size_t kBandBufferSize = 8192;
inline constexpr std::size_t kDemoBufferSize = 131072;

// Byte offset of the first pixel of stored row `row`.
constexpr std::size_t rowOffset(int row) {
    return kPixelDataOffset + kRowBytes * static_cast<std::size_t>(row);
}

// Byte offset of the pixel in column x of stored row `row`.
constexpr std::size_t pixelOffset(int x, int row) {
    return rowOffset(row) + static_cast<std::size_t>(x);
}

// First byte of palette p (index 0-15) in the colour table.
constexpr std::size_t paletteOffset(int p) {
    return kColourTableOffset + kPaletteBytes * static_cast<std::size_t>(p);
}

// First byte of colour-table entry e (0-255).
constexpr std::size_t entryOffset(int e) {
    return kColourTableOffset + kEntryBytes * static_cast<std::size_t>(e);
}

inline constexpr std::size_t kOldBandOffset = rowOffset(kOldBandFirstRow);
inline constexpr std::size_t kNewBandOffset = rowOffset(kNewBandFirstRow);
inline constexpr std::size_t kOldPortraitBlockOffset =
    pixelOffset(kPortraitBlockFirstColumn, kOldBandFirstRow);
inline constexpr std::size_t kNewPortraitBlockOffset =
    pixelOffset(kPortraitBlockFirstColumn, kNewBandFirstRow);

// Rows 0-199, which the band moves shift by one band height.
inline constexpr std::size_t kShiftedRowsBytes = kOldBandOffset - kNewBandOffset;

// The palette index (high four bits) and colour (low four bits) of a pixel byte.
constexpr int pixelPalette(std::uint8_t pixel) {
    return pixel >> 4;
}
constexpr int pixelColour(std::uint8_t pixel) {
    return pixel & 0x0F;
}

// The 24-bit display colour of an entry: red + 256 * green + 65536 * blue.
constexpr std::uint32_t displayColour(const std::uint8_t* entry) {
    return static_cast<std::uint32_t>(entry[kRedByte]) |
           static_cast<std::uint32_t>(entry[kGreenByte]) << 8 |
           static_cast<std::uint32_t>(entry[kBlueByte]) << 16;
}

// Little-endian field access.
constexpr std::uint32_t readLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
constexpr std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
constexpr void writeLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
constexpr void writeLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The fields in which the bitmap headers this program writes differ.
struct BitmapHeaderFields {
    std::int32_t width = kSheetWidth;
    std::int32_t height = kSheetHeight;
    // The pixel data's length as the header states it; 0 is allowed for an uncompressed bitmap.
    std::uint32_t imageSize = 0;
    // Pixels per metre, across and down alike.
    std::uint32_t resolution = 0;
    // Written as both the colours used and the important colours; 0 means all 256.
    std::uint32_t coloursUsed = 0;
};

// Writes the 54-byte header of an uncompressed 8-bit bitmap with its colour table before the
// pixel data at 1078, one byte per pixel and no row fill; bytes it does not name keep their value.
constexpr void writeBitmapHeader(std::uint8_t* bytes, const BitmapHeaderFields& fields) {
    const std::size_t pixels =
        static_cast<std::size_t>(fields.width) * static_cast<std::size_t>(fields.height);
    bytes[kSignatureOffset] = 'B';
    bytes[kSignatureOffset + 1] = 'M';
    writeLe32(bytes + kFileSizeOffset, static_cast<std::uint32_t>(kPixelDataOffset + pixels));
    writeLe32(bytes + kPixelDataOffsetField, static_cast<std::uint32_t>(kPixelDataOffset));
    writeLe32(bytes + kInfoHeaderSizeOffset, kInfoHeaderSize);
    writeLe32(bytes + kWidthOffset, static_cast<std::uint32_t>(fields.width));
    writeLe32(bytes + kHeightOffset, static_cast<std::uint32_t>(fields.height));
    writeLe16(bytes + kPlanesOffset, kPlanes);
    writeLe16(bytes + kBitsPerPixelOffset, kBitsPerPixel);
    writeLe32(bytes + kCompressionOffset, kNoCompression);
    writeLe32(bytes + kImageSizeOffset, fields.imageSize);
    writeLe32(bytes + kResolutionOffset, fields.resolution);
    writeLe32(bytes + kVerticalResolutionOffset, fields.resolution);
    writeLe32(bytes + kColoursUsedOffset, fields.coloursUsed);
    writeLe32(bytes + kColoursImportantOffset, fields.coloursUsed);
}

static_assert(kSheetFileSize == 126006);
static_assert(kOldBandOffset == 52278 && kNewBandOffset == 1078);
static_assert(kOldPortraitBlockOffset == 52358 && kNewPortraitBlockOffset == 1158);
static_assert(paletteOffset(2) == 182 && paletteOffset(5) == 374);

}  // namespace sheet
