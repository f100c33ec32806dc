#include "sheet/edit_transaction.h"

#include <algorithm>

#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"

namespace sheet {

static_assert(kBandBufferSize >= kBandBytes, "BandBuffer holds one portrait band");
static_assert(kWorkBufferSize >= kSheetFileSize, "WorkBuffer holds one whole Sheet");

EditHold readForEdit(WorkingState& state, const std::string& path,
                     const std::vector<std::uint8_t>* expected) {
    EditHold hold;
    hold.path = path;
    hold.lock = state.Files.lockSheet(path);
    if (expected == nullptr) {
        const SheetRead read =
            readSheetImage(state.Files, path, OpenMode::ReadWrite,
                           {state.WorkBuffer.data(), kSheetFileSize}, &hold.identity);
        state.BytesRead = static_cast<std::int32_t>(read.bytesRead);
        state.AnyFileRead = true;
        if (read.problem) {
            throwNotASheet(path, *read.problem);
        }
        return hold;
    }
    // One byte more than expected shows a file that has grown.
    std::vector<std::uint8_t> current(expected->size() + 1);
    current.resize(state.Files.readFile(path, OpenMode::ReadOnly, current.data(), current.size(),
                                        nullptr, &hold.identity));
    hold.asExpected = current == *expected;
    return hold;
}

EditHold readAndChange(WorkingState& state, const std::string& path, const SheetEdit& change,
                       std::vector<std::uint8_t>* asRead) {
    EditHold hold = readForEdit(state, path);
    if (asRead != nullptr) {
        asRead->assign(state.WorkBuffer.data(), state.WorkBuffer.data() + state.BytesRead);
    }
    change.apply({state.WorkBuffer.data(), static_cast<std::size_t>(state.BytesRead)},
                 SheetEdit::Scratch(state.BandBuffer.data(), kBandBytes));
    return hold;
}

void holdForWriteBack(WorkingState& state, const std::string& path,
                      const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > state.WorkBuffer.size()) {
        throw SheetError(path + ": too long to be written back from memory");
    }
    std::copy(bytes.begin(), bytes.end(), state.WorkBuffer.data());
    state.BytesRead = static_cast<std::int32_t>(bytes.size());
}

void replaceFile(WorkingState& state, EditHold& hold) {
    // A hold that read nothing (the bare write-back) has no identity to keep to.
    const FileIdentity* asRead = hold.lock.held() ? &hold.identity : nullptr;
    try {
        state.Files.writeFileSafely(hold.path, state.WorkBuffer.data(),
                                    static_cast<std::size_t>(state.BytesRead), true, asRead);
    } catch (...) {
        hold.lock.release();
        throw;
    }
    hold.lock.release();
}

}  // namespace sheet
