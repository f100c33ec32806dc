/*
 * Reads a file into the shared working buffer and records it as the last read. requireReadSheet
 * then judges it from both the bytes read and the file's full size.
 */
#include "sheet_read.h"

#include <algorithm>
#include <cstdint>

#include "sheet_check.h"
#include "sheet_layout.h"

namespace sheet {

void readCheckedSheet(WorkingState& state, const std::string& path) {
    std::uint64_t fileSize = 0;
    const std::size_t n =
        state.Files.readFile(path, FileLayer::kReadOnly, state.WorkBuffer.data(),
                             std::min(kSheetFileSize, state.WorkBuffer.size()), &fileSize);
    state.BytesRead = static_cast<std::int32_t>(n);
    state.AnyFileRead = true;
    requireReadSheet(path, state.WorkBuffer.data(), n, fileSize);
}

}  // namespace sheet
