#include "sheet/release_export.h"

#include <algorithm>
#include <array>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/files/staged_batch.h"
#include "sheet/normalize.h"
#include "sheet/portrait_band.h"
#include "sheet/release_layout.h"
#include "sheet/release_variants.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// The shell's command that makes folders, with the folders above them.
#ifdef _WIN32
constexpr const char* kMakeFoldersCommand = "mkdir";
#else
constexpr const char* kMakeFoldersCommand = "mkdir -p";
#endif

// Names are compared without regard to case in ASCII letters, as the platform the release
// folders come from does; other bytes compare as they are.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return foldedCase(a) == foldedCase(b);
}

// Orders names without regard to case; names that differ only in case keep a fixed order.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::string foldedA = foldedCase(a);
    const std::string foldedB = foldedCase(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

// Whether `name` matches "*.bmp" without regard to case.
bool isSheetName(const std::string& name) {
    return name.size() >= kExtensionLength &&
           equalIgnoringCase(name.substr(name.size() - kExtensionLength), kSheetExtension);
}

// The regular files of `folder` that match "*.bmp", sorted by name without regard to case; none
// when there is no such folder.
std::vector<std::string> findSheets(FileLayer& files, const std::string& folder) {
    std::vector<std::string> names;
    if (!files.isFolder(folder)) {
        return names;
    }
    for (const FolderEntry& entry : files.listFolder(folder)) {
        if (entry.isRegularFile && isSheetName(entry.name)) {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// The raw sheet for the demo sheet `name`: the file of exactly that name, else the first file
// whose name matches it without regard to case, else the exact name (whose read then fails and
// names the missing file).
std::string rawSheetPath(FileLayer& files, const std::string& rawFolder, const std::string& name) {
    std::string exact = joinPath(rawFolder, name);
    if (!files.isFolder(rawFolder)) {
        return exact;
    }
    std::vector<std::string> matches;
    for (const FolderEntry& entry : files.listFolder(rawFolder)) {
        if (!entry.isRegularFile) {
            continue;
        }
        if (entry.name == name) {
            return exact;
        }
        if (equalIgnoringCase(entry.name, name)) {
            matches.push_back(entry.name);
        }
    }
    if (matches.empty()) {
        return exact;
    }
    return joinPath(rawFolder, *std::min_element(matches.begin(), matches.end(), lessIgnoringCase));
}

std::string outputName(const std::string& name, VariantKind kind, int number) {
    const std::string base = name.substr(0, name.size() - kExtensionLength);
    const std::string ext = name.substr(name.size() - kExtensionLength);
    const char* mark = kind == VariantKind::Sprite ? kSpriteFileMark : kPortraitFileMark;
    return base + mark + std::to_string(number) + ext;
}

std::string missingReleaseFolder(FileLayer& files, const std::string& workFolder,
                                 const std::string& releaseFolder) {
    return releaseFolder +
           ": the release folder is missing; the export writes into it and does not create it (" +
           missingFoldersText(MissingReleaseFolders(files, workFolder)) + ")";
}

// Reads a demo or raw sheet as every command does; the refusal of a bitmap that normalize could
// make a sheet says so.
void readReleaseSheet(WorkingState& state, const std::string& path) {
    try {
        readCheckedSheet(state, path);
    } catch (const SheetError& e) {
        throw SheetError(e.what() + normalizeAdvice(state.Files, path));
    }
}

// What the export does with each sheet it reads and each file it makes of one.
struct ReleaseVisit {
    // The raw sheet at `path`, whose P files are about to be cut, holds its portrait band in the
    // new layout (PortraitBandInNewLayout()); optional.
    std::function<void(const std::string& path)> newLayout;

    // A refused read of the sheet at `path`: the export throws it, the plan notes it and goes on
    // with the next sheet.
    std::function<void(const std::string& path, const SheetError& refusal)> refused;
    // Asked before each output is made; true ends the walk there.
    StopAsked stop;
    // Output `path`, variant `number` of `kind`, of the sheet that WorkBuffer holds as read.
    std::function<void(const std::string& path, VariantKind kind, int number)> output;
};

// The export's order over the demo sheets `names`: for each, its S files from the demo sheet,
// then its P files from the raw sheet of the same name.
void visitRelease(WorkingState& state, const std::string& demoFolder,
                  const std::vector<std::string>& names, const ReleaseVisit& visit) {
    const std::string rawFolder = joinPath(state.WorkFolder, kRawFolder);
    const std::string releaseFolder = joinPath(state.WorkFolder, kReleaseFolder);
    for (const std::string& name : names) {
        for (const VariantKind kind : {VariantKind::Sprite, VariantKind::Portrait}) {
            const std::string path = kind == VariantKind::Sprite
                                         ? joinPath(demoFolder, name)
                                         : rawSheetPath(state.Files, rawFolder, name);
            try {
                readReleaseSheet(state, path);
            } catch (const SheetError& e) {
                visit.refused(path, e);
                continue;
            }
            const std::vector<int> numbers = VariantsInUse(state.WorkBuffer.data(), kind);
            if (kind == VariantKind::Portrait && visit.newLayout && !numbers.empty() &&
                PortraitBandInNewLayout(state.WorkBuffer.data())) {
                visit.newLayout(path);
            }
            for (const int number : numbers) {
                if (visit.stop && visit.stop()) {
                    return;
                }
                visit.output(joinPath(releaseFolder, outputName(name, kind, number)), kind, number);
            }
        }
    }
}

}  // namespace

std::vector<std::string> MissingReleaseFolders(FileLayer& files, const std::string& workFolder) {
    std::vector<std::string> missing;
    for (const char* folder : {kRawDemoFolder, kRawFolder, kReleaseFolder}) {
        const std::string path = joinPath(workFolder, folder);
        if (!files.isFolder(path)) {
            missing.push_back(path);
        }
    }
    return missing;
}

std::string missingFoldersText(const std::vector<std::string>& folders) {
    if (folders.empty()) {
        return {};
    }
    std::string listed;
    std::string arguments;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        listed += i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ";
        listed += folders[i];
        // Appended piece by piece: GCC 12 at -O3 warns falsely about `" " + std::string`.
        arguments += ' ';
        arguments += shellArgument(folders[i]);
    }
    const bool one = folders.size() == 1;
    return (one ? "there is no folder " : "there are no folders ") + listed + "; " +
           kMakeFoldersCommand + arguments + (one ? " makes it" : " makes them");
}

std::size_t ReleasePlan::outputCount() const {
    return static_cast<std::size_t>(std::count_if(
        steps.begin(), steps.end(), [](const ReleaseStep& step) { return step.refusal.empty(); }));
}

std::size_t ReleasePlan::outputsBeforeRefusal() const {
    const auto refusal = std::find_if(
        steps.begin(), steps.end(), [](const ReleaseStep& step) { return !step.refusal.empty(); });
    return static_cast<std::size_t>(refusal - steps.begin());
}

bool ReleasePlan::refused() const {
    return outputsBeforeRefusal() < steps.size();
}

ReleasePlan PlanRelease(WorkingState& state, const std::string& demoFolder) {
    ReleasePlan plan;
    plan.demoFolderFound = state.Files.isFolder(demoFolder);
    const std::vector<std::string> names = findSheets(state.Files, demoFolder);
    if (names.empty()) {
        return plan;
    }
    const std::string releaseFolder = joinPath(state.WorkFolder, kReleaseFolder);
    if (!state.Files.isFolder(releaseFolder)) {
        plan.steps.push_back(
            {releaseFolder, missingReleaseFolder(state.Files, state.WorkFolder, releaseFolder)});
    }
    ReleaseVisit visit;
    visit.refused = [&](const std::string& path, const SheetError& refusal) {
        plan.steps.push_back({path, refusal.what()});
    };
    visit.output = [&](const std::string& path, VariantKind kind, int number) {
        plan.steps.push_back({path, "", kind, number, variantFileSize(kind)});
    };
    visit.newLayout = [&](const std::string& path) { plan.newLayoutSheets.push_back(path); };
    visitRelease(state, demoFolder, names, visit);
    return plan;
}

void BuildRelease(WorkingState& state, const std::string& demoFolder, const WrittenFile& written,
                  const StopAsked& stop) {
    const std::vector<std::string> names = findSheets(state.Files, demoFolder);
    if (names.empty()) {
        return;
    }
    const std::string releaseFolder = joinPath(state.WorkFolder, kReleaseFolder);
    if (!state.Files.isFolder(releaseFolder)) {
        throw SheetError(missingReleaseFolder(state.Files, state.WorkFolder, releaseFolder));
    }

    // Each output's new bytes go to a temporary file as soon as they are made; the folder is
    // flushed once, at the end.
    const FileLayer::CommitReport report = [&](const std::string& path, const SheetError* error) {
        if (error == nullptr && written) {
            written(path);
        }
    };
    StagedBatch outputs(state.Files, StagedBatch::Policy::OneOutput, report);
    // Each output is made here from the sheet in WorkBuffer, which stays as it was read.
    std::vector<std::uint8_t> made(kSheetFileSize);
    ReleaseVisit visit;
    visit.refused = [](const std::string&, const SheetError& refusal) { throw refusal; };
    visit.stop = stop;
    visit.output = [&](const std::string& path, VariantKind kind, int number) {
        const std::uint8_t* sheetBytes = state.WorkBuffer.data();
        if (kind == VariantKind::Sprite) {
            MakeSpriteVariant(sheetBytes, number, made.data());
        } else {
            MakePortraitVariant(sheetBytes, number, made.data());
        }
        outputs.add(path, [&] { state.Files.stageFile(path, made.data(), variantFileSize(kind)); });
    };
    visitRelease(state, demoFolder, names, visit);
    outputs.finish();
}

}  // namespace sheet
