#pragma once

#include <cstdint>
#include <functional>

#include "working_state.h"

namespace sheet {

// Opens the existing file at SheetPath in `mode`, reads up to
// Limit bytes into WorkBuffer from offset 0 and sets BytesRead. A shorter file is no error.
// Returns the file's whole length, which may exceed what was read.
std::uint64_t ReadSheet(WorkingState& state, OpenMode mode, std::int32_t Limit);

// Replaces the file at SheetPath with WorkBuffer bytes 0 to BytesRead - 1, safely.
void WriteSheetBack(WorkingState& state);

// The display read of the swatches: header and colour table of any file at SheetPath.
void ReadColourTable(WorkingState& state);

// One edit: read the whole Sheet for writing, check that it is a Sheet, apply `change` to
// WorkBuffer, write it back and reload the sheet view.
void EditSheet(WorkingState& state, const std::function<void(WorkingState&)>& change);

}  // namespace sheet
