#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sheet/release_variants.h"
#include "sheet/working_state.h"

namespace sheet {

// Folder names under WorkFolder, each ending in a separator.
inline constexpr const char* kRawDemoFolder = "raw demo/";
inline constexpr const char* kRawFolder = "raw/";
inline constexpr const char* kReleaseFolder = "release/";

// Called with the path of each output file once it is in place under its name.
using WrittenFile = std::function<void(const std::string& path)>;
// Asked before each output file is made; true stops the export there, between two files.
using StopAsked = std::function<bool()>;

// For every "*.bmp" sheet in `demoFolder` (any case, regular files only, in name order without
// regard to case): one "_S" copy per sprite palette in use, then one upright "_P" portrait per
// portrait palette in use, cut from the raw sheet of the same name in "raw/" under WorkFolder;
// all written into "release/" under WorkFolder, each safely. The outputs are written in batches of
// up to FileLayer::stagingBudget(), each output locked (FileLayer::lockSheet()) from before its
// temporary file is made until its rename, the locks of a batch taken in the order of their keys:
// every output's temporary file is written first, then their
// writeback starts together, each is flushed and renamed, and the release folder is flushed once
// at the end. Demo and raw sheets must be Sheets. Does nothing when `demoFolder` holds no such
// file. A failure throws SheetError naming the file; outputs already written stay, and those
// staged before it are put in place. A missing release folder is reported before any file is read.
// When `stop` asks for it, the export makes no more files: those made before it are put in place
// as at the end, and no error is thrown.
void BuildRelease(WorkingState& state, const std::string& demoFolder,
                  const WrittenFile& written = {}, const StopAsked& stop = {});

// One step of the export as PlanRelease() foresees it: a file it writes, or a refusal it meets.
struct ReleaseStep {
    // The output's path; for a refusal, the sheet or folder refused.
    std::string path;
    // Empty for an output; else the message of the SheetError that the export would throw.
    std::string refusal;
    VariantKind kind = VariantKind::Sprite;
    int number = 0;
    std::size_t size = 0;
};

struct ReleasePlan {
    // In the export's order. The export stops at the first refusal; the steps after it are what
    // it would go on to once that refusal is put right.
    std::vector<ReleaseStep> steps;
    // Whether the demo folder exists at all.
    bool demoFolderFound = false;
    // The raw sheets whose P files the export cuts and whose portrait band is in the new layout
    // (PortraitBandInNewLayout()), so that those files will not show the portrait; in its order.
    std::vector<std::string> newLayoutSheets;

    std::size_t outputCount() const;
    // The outputs that the export writes before it meets the first refusal: all, without one.
    std::size_t outputsBeforeRefusal() const;
    bool refused() const;
};

// The folders of the export under `workFolder` that are not there: "raw demo/", "raw/" and
// "release/", in that order.
std::vector<std::string> MissingReleaseFolders(FileLayer& files, const std::string& workFolder);

// Every folder of `folders` and the command of the platform's shell that makes them: "there are
// no folders A and B; mkdir -p A B makes them"; empty for none.
std::string missingFoldersText(const std::vector<std::string>& folders);

// What BuildRelease(state, demoFolder) would write and every refusal it would meet, found by the
// same walk over the same folders and sheets, reading them as it reads them, and writing nothing:
// a missing release folder first, then for each demo sheet its S files or the refusal of its
// read, then its P files or the refusal of its raw sheet's read, going on past every refusal.
ReleasePlan PlanRelease(WorkingState& state, const std::string& demoFolder);

}  // namespace sheet
