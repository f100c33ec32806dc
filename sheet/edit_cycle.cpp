#include "sheet/edit_cycle.h"

#include <algorithm>
#include <optional>

#include "sheet/edit_transaction.h"
#include "sheet/files/staged_batch.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"

namespace sheet {

void requireLoaded(const WorkingState& state) {
    if (state.SheetPath.empty()) {
        throw SheetError(SheetError::Kind::NotLoaded, {}, "No spritesheet is loaded");
    }
}

std::uint64_t ReadSheet(WorkingState& state, OpenMode mode, std::int32_t limit) {
    requireLoaded(state);
    std::uint64_t fileSize = 0;
    const std::size_t wanted = static_cast<std::size_t>(limit < 0 ? 0 : limit);
    state.BytesRead = static_cast<std::int32_t>(
        state.Files.readFile(state.SheetPath, mode, state.WorkBuffer.data(),
                             std::min(wanted, state.WorkBuffer.size()), &fileSize));
    state.AnyFileRead = true;
    return fileSize;
}

void WriteSheetBack(WorkingState& state) {
    requireLoaded(state);
    EditHold hold{state.SheetPath};
    replaceFile(state, hold);
}

void readColourTable(WorkingState& state) {
    ReadSheet(state, OpenMode::ReadOnly, kDisplayReadLimit);
}

namespace {

// The whole-Sheet read of `path` into WorkBuffer as the last file read, and what keeps it from
// being a Sheet.
std::optional<std::string> readSheetInto(WorkingState& state, const std::string& path,
                                         OpenMode mode) {
    const SheetRead read =
        readSheetImage(state.Files, path, mode, {state.WorkBuffer.data(), kSheetFileSize});
    state.BytesRead = static_cast<std::int32_t>(read.bytesRead);
    state.AnyFileRead = true;
    return read.problem;
}

}  // namespace

void readCheckedSheet(WorkingState& state, const std::string& path, OpenMode mode) {
    if (const auto problem = readSheetInto(state, path, mode)) {
        throwNotASheet(path, *problem);
    }
}

std::vector<std::uint8_t> checkedSheetCopy(WorkingState& state) {
    requireLoaded(state);
    std::vector<std::uint8_t> bytes(kSheetFileSize);
    const SheetRead read = readSheetImage(state.Files, state.SheetPath, OpenMode::ReadOnly, bytes);
    if (read.problem) {
        throwNotASheet(state.SheetPath, *read.problem);
    }
    bytes.resize(read.bytesRead);
    return bytes;
}

void EditSheet(WorkingState& state, const SheetEdit& change) {
    requireLoaded(state);
    EditHold hold = readAndChange(state, state.SheetPath, change);
    replaceFile(state, hold);
    if (state.ReloadSheetView) {
        state.ReloadSheetView();
    }
}

void EditSheets(WorkingState& state, const std::vector<std::string>& paths, const SheetEdit& change,
                const SheetReport& done) {
    EditFiles(
        state, paths,
        [&](const std::string& path) {
            state.SheetPath = path;
            readAndChange(state, path, change);
            // The staged file holds the new bytes, so WorkBuffer is free for the next sheet.
            state.Files.stageFile(path, state.WorkBuffer.data(),
                                  static_cast<std::size_t>(state.BytesRead));
        },
        done);
}

void EditFiles(WorkingState& state, const std::vector<std::string>& paths, const StageStep& stage,
               const SheetReport& done) {
    StagedBatch batch(state.Files, StagedBatch::Policy::EachFileAlone, done);
    for (const std::string& path : paths) {
        batch.add(path, [&] {
            try {
                stage(path);
            } catch (const SheetError& e) {
                done(path, &e);
            }
        });
    }
    batch.finish();
}

}  // namespace sheet
