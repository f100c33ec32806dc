/*
 * Reads the loaded sheet into the shared WorkBuffer, checks it, and writes edits back, either one
 * sheet at a time or many in locked, staged batches. Reads record BytesRead and AnyFileRead on the
 * state, and later steps such as staging and demo-sheet preparation depend on them. EditSheet
 * reads, changes and replaces in that order. EditSheets passes the same read-and-change to
 * EditFiles, which groups the paths, locks each group, stages each file and commits, then runs
 * again for sheets that another program changed in the meantime.
 */
#include "sheet/edit_cycle.h"

#include <algorithm>
#include <new>
#include <optional>
#include <set>

#include "sheet/edit_transaction.h"
#include "sheet/files/staged_batch.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"

namespace sheet {

// An empty SheetPath is the state's mark that no sheet is loaded.
void requireLoaded(const WorkingState& state) {
    if (state.SheetPath.empty()) {
        throw SheetError(SheetError::Kind::NotLoaded, {}, "No spritesheet is loaded");
    }
}

std::uint64_t ReadSheet(WorkingState& state, OpenMode mode, std::int32_t limit) {
    requireLoaded(state);
    std::uint64_t fileSize = 0;
    // A negative limit reads nothing, and the amount is capped at WorkBuffer's size, so a larger
    // limit cannot overrun it.
    const std::size_t wanted = static_cast<std::size_t>(limit < 0 ? 0 : limit);
    state.BytesRead = static_cast<std::int32_t>(
        state.Files.readFile(state.SheetPath, mode, state.WorkBuffer.data(),
                             std::min(wanted, state.WorkBuffer.size()), &fileSize));
    // Set only after readFile returns, so a throwing read leaves the flag unchanged;
    // PrepareDemoSheet copies its header from WorkBuffer when this is true.
    state.AnyFileRead = true;
    return fileSize;
}

void WriteSheetBack(WorkingState& state) {
    requireLoaded(state);
    // Only the path is set; the hold's other fields keep their defaults.
    EditHold hold;
    hold.path = state.SheetPath;
    replaceFile(state, hold);
}

void readColourTable(WorkingState& state) {
    // A read-only read of at most kDisplayReadLimit bytes; the file size it returns is ignored.
    ReadSheet(state, OpenMode::ReadOnly, kDisplayReadLimit);
}

namespace {

// The whole-Sheet read of `path` into WorkBuffer as the last file read, and what keeps it from
// being a Sheet.
std::optional<std::string> readSheetInto(WorkingState& state, const std::string& path,
                                         OpenMode mode, FileIdentity* identity) {
    const SheetRead read = readSheetImage(state.Files, path, mode,
                                          {state.WorkBuffer.data(), kSheetFileSize}, identity);
    state.BytesRead = static_cast<std::int32_t>(read.bytesRead);
    // Set whether or not a problem was found.
    state.AnyFileRead = true;
    return read.problem;
}

}  // namespace

void readCheckedSheet(WorkingState& state, const std::string& path, OpenMode mode,
                      FileIdentity* identity) {
    if (const auto problem = readSheetInto(state, path, mode, identity)) {
        throwNotASheet(path, *problem);
    }
}

std::vector<std::uint8_t> checkedSheetCopy(WorkingState& state) {
    requireLoaded(state);
    // A separate buffer, so WorkBuffer and BytesRead keep what the last read left; it is shrunk to
    // the bytes actually read.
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
    // The file is replaced before the view reloads, so the view sees the new bytes; the reload is
    // skipped when no callback is set.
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
            // SheetPath follows each sheet in turn and is left at the last one read.
            state.SheetPath = path;
            EditHold hold = readAndChange(state, path, change);
            // The staged file holds the new bytes, so WorkBuffer is free for the next sheet.
            state.Files.stageFile(path, state.WorkBuffer.data(),
                                  static_cast<std::size_t>(state.BytesRead), &hold.identity);
        },
        done);
}

namespace {

// `paths` cut into the groups that are committed together: at most `budget` each, and a sheet
// named again (by any of its names) starts a new group, so that it is read after its earlier
// edit is in place.
std::vector<std::vector<std::string>> commitGroups(const FileLayer& files,
                                                   const std::vector<std::string>& paths,
                                                   std::size_t budget) {
    std::vector<std::vector<std::string>> groups;
    std::set<std::string> keys;
    for (const std::string& path : paths) {
        const std::string key = files.lockKey(path);
        // Example with budget 5: a, b, a gives [a, b] and [a], because the repeated key of a
        // starts a new group.
        if (groups.empty() || groups.back().size() >= budget || keys.count(key) != 0) {
            groups.emplace_back();
            keys.clear();
        }
        groups.back().push_back(path);
        keys.insert(key);
    }
    return groups;
}

// Calls `stage` for `path`; a refusal goes to `done`, and so does a lack of memory, named for the
// file it stopped.
void stageOne(const StageStep& stage, const std::string& path, const SheetReport& done) {
    try {
        stage(path);
    } catch (const SheetError& e) {
        done(path, &e);
    } catch (const std::bad_alloc&) {
        const SheetError refusal(SheetError::Kind::Other, path,
                                 path + ": not enough memory to read it");
        done(path, &refusal);
    }
}

}  // namespace

void EditFiles(WorkingState& state, const std::vector<std::string>& paths, const StageStep& stage,
               const SheetReport& done) {
    std::vector<std::string> pending = paths;
    std::optional<SheetError> folderFailure;
    // At most kEditRedoLimit + 1 rounds, and each later round handles only the sheets changed
    // meanwhile in the round before.
    for (int round = 0; round <= kEditRedoLimit && !pending.empty(); ++round) {
        // The sheets another program saved between their read and their rename, to edit again.
        std::vector<std::string> changed;
        const bool lastRound = round == kEditRedoLimit;
        const SheetReport report = [&](const std::string& path, const SheetError* error) {
            // In the last round a change made meanwhile is reported like any other error instead
            // of being retried.
            if (error != nullptr && error->kind() == SheetError::Kind::ChangedMeanwhile &&
                !lastRound) {
                changed.push_back(path);
                return;
            }
            done(path, error);
        };
        // A fresh batch each round, which reports through `report` so that changed sheets can be
        // held back from `done`.
        StagedBatch batch(state.Files, StagedBatch::Policy::EachFileAlone, report);
        for (const auto& group : commitGroups(state.Files, pending, batch.budget())) {
            std::set<std::string> refused;
            // Sheets whose lock is refused are reported at once and not staged.
            batch.lockGroup(group, [&](const std::string& path, const SheetError& e) {
                refused.insert(path);
                done(path, &e);
            });
            for (const std::string& path : group) {
                if (refused.count(path) == 0) {
                    batch.add(path, [&] { stageOne(stage, path, done); });
                }
            }
        }
        try {
            // A folder failure does not stop later rounds; only the first one is kept and thrown
            // after all rounds.
            batch.finish();
        } catch (const SheetError& e) {
            if (!folderFailure) {
                folderFailure = e;
            }
        }
        pending = std::move(changed);
    }
    if (folderFailure) {
        throw *folderFailure;
    }
}

}  // namespace sheet
