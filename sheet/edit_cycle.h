#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

namespace sheet {

class SheetError;

// How one sheet of EditSheets() ended: `error` is null once its new bytes are in place under its
// name, else it says what stopped that sheet.
using SheetReport = std::function<void(const std::string& path, const SheetError* error)>;

// Throws SheetError "No spritesheet is loaded" while SheetPath is empty.
void requireLoaded(const WorkingState& state);

// Opens the existing file at SheetPath in `mode`, reads up to `limit` bytes into WorkBuffer from
// offset 0 and sets BytesRead. A shorter file is no error. Returns the file's whole length, which
// may exceed what was read.
std::uint64_t ReadSheet(WorkingState& state, OpenMode mode, std::int32_t limit);

// Replaces the file at SheetPath with WorkBuffer bytes 0 to BytesRead - 1, safely.
void WriteSheetBack(WorkingState& state);

// The display read of the swatches: header and colour table of any file at SheetPath.
void readColourTable(WorkingState& state);

// The read of a whole Sheet that every command uses: reads the file at `path` in `mode` into
// WorkBuffer as the last file read (BytesRead, AnyFileRead) and throws SheetError naming it unless
// it is a Sheet; a file longer than a Sheet is refused by its own length.
// With `identity`, the file's identity as read goes there (FileLayer::readFile()).
void readCheckedSheet(WorkingState& state, const std::string& path,
                      OpenMode mode = OpenMode::ReadOnly, FileIdentity* identity = nullptr);

// The loaded Sheet's bytes, read read-only and checked as readCheckedSheet() does, in a copy:
// WorkBuffer, BytesRead and AnyFileRead are left as they are.
std::vector<std::uint8_t> checkedSheetCopy(WorkingState& state);

// One edit: read the whole Sheet for writing, check that it is a Sheet, apply `change` to
// WorkBuffer (BandBuffer its scratch space), write it back and reload the sheet view.
void EditSheet(WorkingState& state, const SheetEdit& change);

// One edit over many sheets, written in batches. Each sheet is locked (FileLayer::lockSheet()),
// read for writing and checked as EditSheet() reads it, changed, and its new bytes are staged in a
// temporary file beside it, to replace it only if it is still the file as read; every
// FileLayer::stagingBudget() sheets, and after the last, the batch is committed: the writeback of
// all of them starts together, each is flushed and renamed into place, and each folder is flushed
// once. After a crash at any moment each sheet is its old bytes or its whole new bytes. `done`
// hears of each sheet right after its rename, or with the error that stopped it; a failing sheet
// never stops or undoes the others. SheetPath names each sheet in turn; the window's hooks are not
// called. A sheet named again is read only after its earlier edit is in place. A sheet that
// another program saved between its read and its rename is edited again from its new bytes, up to
// kEditRedoLimit times, and then reported with SheetError ChangedMeanwhile; a sheet that another
// Sheetpal holds longer than the lock's wait is reported Busy, and one that there is not memory
// enough to read and change is reported so. A failed folder flush is thrown once every sheet has
// been heard of.
void EditSheets(WorkingState& state, const std::vector<std::string>& paths, const SheetEdit& change,
                const SheetReport& done);

// The batch behind EditSheets(), for any rewrite: `stage` is called for each path in turn and
// either stages its new bytes with state.Files.stageFile() or leaves the file alone; a SheetError
// it throws goes to `done` and stops that file only. Each path is locked before `stage` is called
// for it and until its commit; the locks of each commit are taken in the order of their keys.
// Staged files are committed, done again and reported as EditSheets() commits, redoes and
// reports them.
using StageStep = std::function<void(const std::string& path)>;
constexpr int kEditRedoLimit = 3;
void EditFiles(WorkingState& state, const std::vector<std::string>& paths, const StageStep& stage,
               const SheetReport& done);

}  // namespace sheet
