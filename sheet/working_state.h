#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/lazy_buffer.h"
#include "sheet/sheet_layout.h"

namespace sheet {

// The state that every command shares: one object per program, passed by reference.
struct WorkingState {
    // Image of the start of the last file read; bytes beyond BytesRead keep older contents.
    // It starts all zero, allocated by the first read, and is never cleared.
    LazyBuffer WorkBuffer{kWorkBufferSize};
    // Bytes delivered by the last read, and the length of the write-back that follows it.
    std::int32_t BytesRead = 0;
    // Path of the loaded Sheet; empty until the first load.
    std::string SheetPath;
    // The current folder when the program started; the batch commands resolve against it.
    std::string WorkFolder;
    // Scratch space of the band moves; allocated by the first band move.
    LazyBuffer BandBuffer{kBandBufferSize};
    // The demo sheet being built; allocated, all zero, by the first demo sheet.
    LazyBuffer DemoBuffer{kDemoBufferSize};
    std::int32_t DemoWidth = 0;
    std::int32_t DemoHeight = 0;
    // Palette indices 0-15 picked by the swatch press and release.
    std::uint8_t DragSource = 0;
    std::uint8_t DragTarget = 0;
    // Called at the end of every edit; the window sets it to reload the sheet view.
    std::function<void()> ReloadSheetView;
    // Every write and every read of an edit goes through this layer.
    FileLayer Files;
    // Whether any file has been read since start (the demo sheet needs a valid blank header
    // otherwise).
    bool AnyFileRead = false;
};

}  // namespace sheet
