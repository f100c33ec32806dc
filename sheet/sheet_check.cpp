#include "sheet/sheet_check.h"

#include <utility>

#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// The size of the OS/2 1.x header, whose width and height are 16-bit fields.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::size_t kCoreHeightOffset = 20;

// The width and height that the bitmap header of `bytes` states, when it has one: "BM" and an
// info header long enough to hold them. Rows stored top-down give a negative height.
std::optional<std::pair<std::int64_t, std::int64_t>> statedSize(const std::uint8_t* bytes,
                                                                std::size_t size) {
    if (size < kHeightOffset + 4 || bytes[kSignatureOffset] != 'B' ||
        bytes[kSignatureOffset + 1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t info = readLe32(bytes + kInfoHeaderSizeOffset);
    if (info == kCoreHeaderSize) {
        return std::pair<std::int64_t, std::int64_t>{readLe16(bytes + kWidthOffset),
                                                     readLe16(bytes + kCoreHeightOffset)};
    }
    if (info < kInfoHeaderSize) {
        return std::nullopt;
    }
    return std::pair<std::int64_t, std::int64_t>{
        static_cast<std::int32_t>(readLe32(bytes + kWidthOffset)),
        static_cast<std::int32_t>(readLe32(bytes + kHeightOffset))};
}

}  // namespace

std::string pictureSizeText(std::int64_t width, std::int64_t height) {
    return "a " + std::to_string(width) + " × " + std::to_string(height < 0 ? -height : height) +
           " picture, not a " + std::to_string(kSheetWidth) + " × " + std::to_string(kSheetHeight) +
           " sheet";
}

std::optional<std::string> sheetProblem(const std::uint8_t* bytes, std::size_t size) {
    if (size != kSheetFileSize) {
        if (const auto stated = statedSize(bytes, size);
            stated && (stated->first != kSheetWidth ||
                       (stated->second != kSheetHeight && stated->second != -kSheetHeight))) {
            return pictureSizeText(stated->first, stated->second);
        }
        return std::to_string(size) + " bytes long, not " + std::to_string(kSheetFileSize);
    }
    if (bytes[kSignatureOffset] != 'B' || bytes[kSignatureOffset + 1] != 'M') {
        return std::string("no \"BM\" signature");
    }
    if (const auto offset = readLe32(bytes + kPixelDataOffsetField); offset != kPixelDataOffset) {
        return "pixel data at offset " + std::to_string(offset) + ", not " +
               std::to_string(kPixelDataOffset);
    }
    if (const auto info = readLe32(bytes + kInfoHeaderSizeOffset); info != kInfoHeaderSize) {
        return "info header of " + std::to_string(info) + " bytes, not " +
               std::to_string(kInfoHeaderSize);
    }
    if (const auto width = static_cast<std::int32_t>(readLe32(bytes + kWidthOffset));
        width != kSheetWidth) {
        return "width " + std::to_string(width) + ", not " + std::to_string(kSheetWidth);
    }
    if (const auto height = static_cast<std::int32_t>(readLe32(bytes + kHeightOffset));
        height != kSheetHeight) {
        return "height " + std::to_string(height) + ", not " + std::to_string(kSheetHeight);
    }
    if (const auto bits = readLe16(bytes + kBitsPerPixelOffset); bits != kBitsPerPixel) {
        return std::to_string(bits) + " bits per pixel";
    }
    if (const auto compression = readLe32(bytes + kCompressionOffset); compression != 0) {
        return "compressed (method " + std::to_string(compression) + ")";
    }
    return std::nullopt;
}

void throwNotASheet(const std::string& path, const std::string& problem) {
    throw SheetError(SheetError::Kind::NotASheet, path,
                     path + ": not a 256 × 488 8-bit sheet: " + problem);
}

bool colourTableAtSheetPlace(const std::uint8_t* bytes, std::size_t size) {
    return size >= kPixelDataOffset && bytes[kSignatureOffset] == 'B' &&
           bytes[kSignatureOffset + 1] == 'M' &&
           readLe32(bytes + kPixelDataOffsetField) == kPixelDataOffset &&
           readLe32(bytes + kInfoHeaderSizeOffset) == kInfoHeaderSize &&
           readLe16(bytes + kBitsPerPixelOffset) == kBitsPerPixel &&
           readLe32(bytes + kCompressionOffset) == kNoCompression;
}

void requireSheet(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    if (const auto problem = sheetProblem(bytes, size)) {
        throwNotASheet(path, *problem);
    }
}

std::optional<std::string> readSheetProblem(const std::uint8_t* bytes, std::size_t bytesRead,
                                            std::uint64_t fileSize) {
    const bool filled = bytesRead >= kSheetFileSize;
    return sheetProblem(bytes, filled ? static_cast<std::size_t>(fileSize) : bytesRead);
}

void requireReadSheet(const std::string& path, const std::uint8_t* bytes, std::size_t bytesRead,
                      std::uint64_t fileSize) {
    if (const auto problem = readSheetProblem(bytes, bytesRead, fileSize)) {
        throwNotASheet(path, *problem);
    }
}

bool PaletteInUse(const std::uint8_t* bytes, int p) {
    const std::uint8_t* palette = bytes + paletteOffset(p);
    for (std::size_t b = 0; b < kPaletteBytes; ++b) {
        if (palette[b] != 0 && palette[b] != 255) {
            return true;
        }
    }
    return false;
}

}  // namespace sheet
