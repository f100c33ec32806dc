#pragma once

#include <functional>
#include <string>

#include "sheet/working_state.h"

namespace sheet {

// Folder names under WorkFolder, each ending in a separator.
inline constexpr const char* kRawDemoFolder = "raw demo/";
inline constexpr const char* kRawFolder = "raw/";
inline constexpr const char* kReleaseFolder = "release/";

// Called with the path of each output file once it is in place under its name.
using WrittenFile = std::function<void(const std::string& path)>;

// For every "*.bmp" sheet in `demoFolder` (any case, regular files only, in name order without
// regard to case): one "_S" copy per sprite palette in use, then one upright "_P" portrait per
// portrait palette in use, cut from the raw sheet of the same name in "raw/" under WorkFolder;
// all written into "release/" under WorkFolder, each safely. The outputs are written in batches of
// up to FileLayer::kMaxStaged: every output's temporary file is written first, then their
// writeback starts together, each is flushed and renamed, and the release folder is flushed once
// at the end. Demo and raw sheets must be Sheets. Does nothing when `demoFolder` holds no such
// file. A failure throws SheetError naming the file; outputs already written stay, and those
// staged before it are put in place. A missing release folder is reported before any file is read.
void BuildRelease(WorkingState& state, const std::string& demoFolder,
                  const WrittenFile& written = {});

}  // namespace sheet
