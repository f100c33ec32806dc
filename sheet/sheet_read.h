#pragma once

#include <string>

#include "working_state.h"

namespace sheet {

// Reads the file at `path` read-only into WorkBuffer as the last file read (BytesRead,
// AnyFileRead) and throws SheetError naming it unless it is a Sheet; a file longer than a Sheet
// is refused by its own length.
void readCheckedSheet(WorkingState& state, const std::string& path);

}  // namespace sheet
