#include "edit_cycle.h"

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

void ReadSheet(WorkingState& state, int Mode, std::int32_t Limit) {
    requireLoaded(state);
    const auto limit = static_cast<std::size_t>(Limit < 0 ? 0 : Limit);
    const std::size_t n = state.Files.readFile(state.SheetPath, Mode, state.WorkBuffer.data(),
                                               std::min(limit, state.WorkBuffer.size()));
    state.BytesRead = static_cast<std::int32_t>(n);
    state.AnyFileRead = true;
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
    ReadSheet(state, FileLayer::kReadWrite, kSheetReadLimit);
    requireSheet(state.SheetPath, state.WorkBuffer.data(), static_cast<std::size_t>(state.BytesRead));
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
