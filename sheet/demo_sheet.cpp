#include "demo_sheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "file_layer.h"
#include "sheet_error.h"
#include "sheet_layout.h"

namespace sheet {

namespace {

inline constexpr std::uint16_t kPlanes = 1;
inline constexpr std::uint32_t kNoCompression = 0;

// Bytes of a demo sheet of the given size: header, colour table and one byte per pixel. Refuses
// a size that does not fit DemoBuffer.
std::size_t demoFileSize(std::int32_t width, std::int32_t height) {
    const std::size_t room = kDemoBufferSize - kPixelDataOffset;
    if (width < 0 || height < 0 ||
        (width > 0 && static_cast<std::size_t>(height) > room / static_cast<std::size_t>(width))) {
        throw SheetError("a demo sheet of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels does not fit the demo buffer");
    }
    return kPixelDataOffset + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The header of a valid uncompressed 8-bit bitmap of the given size with an all-zero colour
// table, for a demo sheet made before any file has given it a header.
void writeBlankHeader(std::uint8_t* bytes, std::int32_t width, std::int32_t height,
                      std::size_t fileSize) {
    std::fill(bytes, bytes + kPixelDataOffset, std::uint8_t{0});
    bytes[kSignatureOffset] = 'B';
    bytes[kSignatureOffset + 1] = 'M';
    writeLe32(bytes + kFileSizeOffset, static_cast<std::uint32_t>(fileSize));
    writeLe32(bytes + kPixelDataOffsetField, static_cast<std::uint32_t>(kPixelDataOffset));
    writeLe32(bytes + kInfoHeaderSizeOffset, kInfoHeaderSize);
    writeLe16(bytes + kPlanesOffset, kPlanes);
    writeLe16(bytes + kBitsPerPixelOffset, kBitsPerPixel);
    writeLe32(bytes + kCompressionOffset, kNoCompression);
    writeLe32(bytes + kImageSizeOffset, static_cast<std::uint32_t>(fileSize - kPixelDataOffset));
    writeLe32(bytes + kWidthOffset, static_cast<std::uint32_t>(width));
    writeLe32(bytes + kHeightOffset, static_cast<std::uint32_t>(height));
}

}  // namespace

void PrepareDemoSheet(WorkingState& state, std::int32_t Width, std::int32_t Height) {
    const std::size_t size = demoFileSize(Width, Height);
    state.DemoWidth = Width;
    state.DemoHeight = Height;
    std::uint8_t* demo = state.DemoBuffer.data();
    if (state.AnyFileRead) {
        // The header and colour table of whatever file was read last; only the size changes.
        std::memcpy(demo, state.WorkBuffer.data(), kPixelDataOffset);
        writeLe32(demo + kWidthOffset, static_cast<std::uint32_t>(Width));
        writeLe32(demo + kHeightOffset, static_cast<std::uint32_t>(Height));
    } else {
        writeBlankHeader(demo, Width, Height, size);
    }
    std::fill(demo + kPixelDataOffset, demo + size, std::uint8_t{0});
}

void DrawDemoPart(WorkingState& state, std::int32_t /*A*/, std::int32_t /*B*/, std::int32_t /*C*/,
                  std::int32_t /*D*/, std::int32_t /*E*/, std::int32_t /*F*/, std::int32_t /*G*/) {
    // Nothing is drawn yet; the demo sheet keeps the full sheet size.
    state.DemoWidth = kSheetWidth;
    state.DemoHeight = kSheetHeight;
}

void SaveDemoSheet(WorkingState& state) {
    const std::size_t size = demoFileSize(state.DemoWidth, state.DemoHeight);
    state.Files.writeFileSafely(joinPath(state.WorkFolder, kDemoSheetName), state.DemoBuffer.data(),
                                size);
}

void MakeDemoSheet(WorkingState& state) {
    PrepareDemoSheet(state, kSheetWidth, kSheetHeight);
    DrawDemoPart(state, 0, 0, 32, 40, 32, 0, 1);
    DrawDemoPart(state, 0, 0, 32, 40, 0, 0, 1);
    SaveDemoSheet(state);
}

}  // namespace sheet
