#include "edit_cycle.h"

#include <algorithm>
#include <vector>

#include "sheet_check.h"
#include "sheet_error.h"
#include "sheet_layout.h"

namespace sheet {

namespace {

void requireLoaded(const WorkingState& state) {
    if (state.SheetPath.empty()) {
        throw SheetError("No spritesheet is loaded");
    }
}

}  // namespace

std::uint64_t ReadSheet(WorkingState& state, OpenMode mode, std::int32_t Limit) {
    requireLoaded(state);
    const auto limit = static_cast<std::size_t>(Limit < 0 ? 0 : Limit);
    std::uint64_t fileSize = 0;
    const std::size_t n = state.Files.readFile(state.SheetPath, mode, state.WorkBuffer.data(),
                                               std::min(limit, state.WorkBuffer.size()), &fileSize);
    state.BytesRead = static_cast<std::int32_t>(n);
    state.AnyFileRead = true;
    return fileSize;
}

void WriteSheetBack(WorkingState& state) {
    requireLoaded(state);
    state.Files.writeFileSafely(state.SheetPath, state.WorkBuffer.data(),
                                static_cast<std::size_t>(state.BytesRead));
}

void ReadColourTable(WorkingState& state) {
    ReadSheet(state, FileLayer::kReadOnly, kDisplayReadLimit);
}

void EditSheet(WorkingState& state, const std::function<void(WorkingState&)>& change) {
    const std::uint64_t fileSize = ReadSheet(state, FileLayer::kReadWrite, kSheetReadLimit);
    requireReadSheet(state.SheetPath, state.WorkBuffer.data(),
                     static_cast<std::size_t>(state.BytesRead), fileSize);
    // The bytes as read, for an undo history.
    std::vector<std::uint8_t> before;
    if (state.SheetEdited) {
        before.assign(state.WorkBuffer.begin(), state.WorkBuffer.begin() + state.BytesRead);
    }
    change(state);
    WriteSheetBack(state);
    if (state.SheetEdited) {
        state.SheetEdited(before.data(), state.WorkBuffer.data(), before.size());
    }
    if (state.ReloadSheetView) {
        state.ReloadSheetView();
    }
}

}  // namespace sheet
