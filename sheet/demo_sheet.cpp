#include "sheet/demo_sheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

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

}  // namespace

void PrepareDemoSheet(WorkingState& state, std::int32_t width, std::int32_t height) {
    const std::size_t size = demoFileSize(width, height);
    state.DemoWidth = width;
    state.DemoHeight = height;
    std::uint8_t* demo = state.DemoBuffer.data();
    if (state.AnyFileRead) {
        // The header and colour table of whatever file was read last; only the size changes.
        std::memcpy(demo, state.WorkBuffer.data(), kPixelDataOffset);
        writeLe32(demo + kWidthOffset, static_cast<std::uint32_t>(width));
        writeLe32(demo + kHeightOffset, static_cast<std::uint32_t>(height));
    } else {
        // A valid bitmap header of this size with an all-zero colour table.
        std::fill(demo, demo + kPixelDataOffset, std::uint8_t{0});
        BitmapHeaderFields fields;
        fields.width = width;
        fields.height = height;
        fields.imageSize = static_cast<std::uint32_t>(size - kPixelDataOffset);
        writeBitmapHeader(demo, fields);
    }
    std::fill(demo + kPixelDataOffset, demo + size, std::uint8_t{0});
}

void DrawDemoPart(WorkingState& state, std::int32_t /*A*/, std::int32_t /*B*/, std::int32_t /*C*/,
                  std::int32_t /*D*/, std::int32_t /*E*/, std::int32_t /*F*/, std::int32_t /*G*/) {
    // The step draws nothing: its seven numbers are taken and left, and the demo sheet is the
    // full sheet size, which SaveDemoSheet() writes.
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
