#include "sheet/release_export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/files/staged_batch.h"
#include "sheet/normalize.h"
#include "sheet/release_layout.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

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
    const std::string exact = joinPath(rawFolder, name);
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

using ColourTable = std::array<std::uint8_t, kColourTableSize>;

ColourTable keepColourTable(const WorkingState& state) {
    ColourTable kept{};
    std::copy_n(state.WorkBuffer.begin() + static_cast<std::ptrdiff_t>(kColourTableOffset),
                kColourTableSize, kept.begin());
    return kept;
}

// Puts palette p of `kept` into the place of palette 0 of WorkBuffer.
void placePalette(WorkingState& state, const ColourTable& kept, int p) {
    const std::size_t from = paletteOffset(p) - kColourTableOffset;
    std::memcpy(state.WorkBuffer.data() + paletteOffset(kReleasePaletteSlot), kept.data() + from,
                kPaletteBytes);
}

// The header of a portrait file: the raw sheet's, with the size fields written whole.
void writePortraitHeader(std::uint8_t* bytes) {
    writeLe32(bytes + kFileSizeOffset, static_cast<std::uint32_t>(kPortraitFileSize));
    writeLe32(bytes + kWidthOffset, static_cast<std::uint32_t>(kPortraitFileWidth));
    writeLe32(bytes + kHeightOffset, static_cast<std::uint32_t>(kPortraitFileHeight));
    writeLe32(bytes + kImageSizeOffset, static_cast<std::uint32_t>(kPortraitPixelBytes));
    writeLe32(bytes + kColoursUsedOffset, kPortraitColoursUsed);
    writeLe32(bytes + kColoursImportantOffset, kPortraitColoursImportant);
}

// Cuts the old-layout portrait block into pixel bytes 1078-2613, upright. The source lies wholly
// above the destination, so the raw pixels it reads are never ones it has written.
void cutPortrait(std::uint8_t* bytes) {
    for (int row = 0; row < kPortraitFileHeight; ++row) {
        for (int column = 0; column < kPortraitFileWidth; ++column) {
            bytes[portraitTargetOffset(row, column)] = bytes[portraitSourceOffset(row, column)];
        }
    }
}

std::string outputName(const std::string& name, const char* mark, int number) {
    const std::string base = name.substr(0, name.size() - kExtensionLength);
    const std::string ext = name.substr(name.size() - kExtensionLength);
    return base + mark + std::to_string(number) + ext;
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

}  // namespace

void BuildRelease(WorkingState& state, const std::string& demoFolder, const WrittenFile& written) {
    const std::vector<std::string> names = findSheets(state.Files, demoFolder);
    if (names.empty()) {
        return;
    }
    const std::string rawFolder = joinPath(state.WorkFolder, kRawFolder);
    const std::string releaseFolder = joinPath(state.WorkFolder, kReleaseFolder);
    if (!state.Files.isFolder(releaseFolder)) {
        throw SheetError(releaseFolder +
                         ": the release folder is missing; the export writes into it and does not "
                         "create it");
    }

    // Each output's new bytes go to a temporary file as soon as they are made; the folder is
    // flushed once, at the end.
    const FileLayer::CommitReport report = [&](const std::string& path, const SheetError* error) {
        if (error == nullptr && written) {
            written(path);
        }
    };
    StagedBatch outputs(state.Files, StagedBatch::Policy::OneOutput, report);
    const auto addOutput = [&](const std::string& path, std::size_t size) {
        outputs.add(path, [&] { state.Files.stageFile(path, state.WorkBuffer.data(), size); });
    };
    for (const std::string& name : names) {
        // One copy of the demo sheet per sprite palette in use, that palette in slot 0.
        readReleaseSheet(state, joinPath(demoFolder, name));
        const ColourTable demoPalettes = keepColourTable(state);
        for (int p = kFirstSpritePalette; p <= kLastSpritePalette; ++p) {
            placePalette(state, demoPalettes, p);
            if (PaletteInUse(state.WorkBuffer.data(), kReleasePaletteSlot)) {
                const int number = p - kFirstSpritePalette + 1;
                addOutput(joinPath(releaseFolder, outputName(name, kSpriteFileMark, number)),
                          static_cast<std::size_t>(state.BytesRead));
            }
        }

        // One upright portrait per portrait palette in use, cut from the raw sheet.
        readReleaseSheet(state, rawSheetPath(state.Files, rawFolder, name));
        const ColourTable rawPalettes = keepColourTable(state);
        writePortraitHeader(state.WorkBuffer.data());
        for (int p = kFirstPortraitPalette; p <= kLastPortraitPalette; ++p) {
            placePalette(state, rawPalettes, p);
            if (PaletteInUse(state.WorkBuffer.data(), kReleasePaletteSlot)) {
                cutPortrait(state.WorkBuffer.data());
                const int number = p - kFirstPortraitPalette + 1;
                addOutput(joinPath(releaseFolder, outputName(name, kPortraitFileMark, number)),
                          kPortraitFileSize);
            }
        }
    }
    outputs.finish();
}

}  // namespace sheet
