/*
 * Supports tests in which a sheet command fails partway. It builds a work folder of a sheet, raw
 * and demo copies, release files and a palette file, and lists named commands to run over it.
 * Afterwards it checks that every file is either as it was or as a clean run would leave it.
 * snapshot captures a folder as bytes by relative path, and differingFiles compares two snapshots.
 * Batched edits log one report per sheet in sheetReports, which checkNothingLost matches against
 * each sheet's bytes.
 */
#include "tests/fault_fixture.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "sheet/demo_sheet.h"
#include "sheet/edit_cycle.h"
#include "sheet/files/file_layer.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_variants.h"
#include "sheet/pixel_edits.h"
#include "sheet/release_export.h"
#include "sheet/sheet_error.h"
#include "sheet/undo_history.h"

namespace fault {

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// The colour table starts at byte 54, after the BMP file and info headers. Each palette is 64
// bytes, so palette 4 starts at 54 + 64 * 4 = 310.
constexpr std::size_t kColourTable = 54;
constexpr std::size_t kPaletteSize = 64;

// Zeroes the 64 bytes of palette p, counted from 0. p must leave those bytes inside the buffer.
void clearPalette(Bytes& bytes, int p) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(kColourTable + kPaletteSize * p),
                kPaletteSize, std::uint8_t{0});
}

// Builds the release from the raw demo folder that makeWorkFolder fills.
void runRelease(sheet::WorkingState& state) {
    sheet::BuildRelease(state, sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder));
}

// Imports palette.pal, written by makeWorkFolder, into the palette with index 6.
void runImportPalette(sheet::WorkingState& state) {
    sheet::ImportPalette(state, sheet::PaletteIndex::fromIndex(6),
                         sheet::joinPath(state.WorkFolder, "palette.pal"));
}

// The editor's undo of an edit that changed the first colour of palette 4: the history holds
// the sheet's bytes as they are and as they were before, and the undo writes the earlier back.
void runUndoWriteBack(sheet::WorkingState& state) {
    const Bytes now = fixture::readBytes(state.SheetPath);
    Bytes earlier = now;
    // Flipping every bit of byte 310, the first of palette 4, makes earlier differ from now in
    // exactly that byte, so the undo has a real write to make.
    earlier[kColourTable + kPaletteSize * 4] ^= 0xFF;
    sheet::UndoHistory history;
    // The history records the sheet's path with earlier as the state before and now as the state
    // after; undo then writes earlier to state.SheetPath.
    history.record(state.SheetPath, earlier.data(), now.data(), now.size());
    history.undo(state);
}

// The file among the sheets of an edit over many that is no sheet: it is refused in every run.
constexpr const char* kNoSheet = "demosprite.bmp";

// Palettes 3 and 11 over `sheets` in one batched edit. Every report is kept; the first failure
// other than the refusal of the file that is no sheet is thrown once all were heard of.
void runPalettesOverMany(sheet::WorkingState& state, const std::vector<std::string>& sheets) {
    // Reports from an earlier run are cleared, so each sheet can be heard of exactly once in this
    // run.
    sheetReports().clear();
    std::vector<std::string> paths;
    for (const std::string& sheet : sheets) {
        paths.push_back(sheet::joinPath(state.WorkFolder, sheet));
    }
    std::optional<sheet::SheetError> failure;
    const auto fail = [&](const sheet::SheetError& e) {
        // Only the first failure is kept. Later ones still reach sheetReports through the
        // callback.
        if (!failure) {
            failure = e;
        }
    };
    try {
        sheet::EditSheets(
            state, paths,
            sheet::applyPalettesChange(sheet::PaletteIndex::fromNumber(3),
                                       sheet::PaletteIndex::fromNumber(11), false),
            [&](const std::string& path, const sheet::SheetError* error) {
                const std::string relative = fs::relative(path, state.WorkFolder).generic_string();
                // Keyed by the path relative to the work folder with forward slashes, to match the
                // names in Command::sheets. An empty string marks a sheet reported as done.
                sheetReports()[relative].push_back(error != nullptr ? error->what() : "");
                // The refusal of kNoSheet is expected and is recognised by its message text. Any
                // other error, even for that file, counts as a failure.
                const bool refusal =
                    error != nullptr && relative == kNoSheet &&
                    std::string(error->what()).find(": not a 256") != std::string::npos;
                if (error != nullptr && !refusal) {
                    fail(*error);
                }
            });
    } catch (const sheet::SheetError& e) {
        // An error thrown by EditSheets itself is kept only if no per-sheet failure came first.
        fail(e);
    }
    // Rethrown only after EditSheets has returned or thrown, so every report is in sheetReports
    // before the test sees the failure.
    if (failure) {
        throw *failure;
    }
}

void runDemoAfterLoad(sheet::WorkingState& state) {
    // Loads the sheet read-only within kSheetReadLimit before making the demo sheet.
    sheet::ReadSheet(state, sheet::OpenMode::ReadOnly, sheet::kSheetReadLimit);
    sheet::MakeDemoSheet(state);
}

}  // namespace

// Only regular files are kept, keyed by path relative to root with forward slashes. Folders, empty
// ones included, do not appear in the tree.
Tree snapshot(const std::string& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree[fs::relative(entry.path(), root).generic_string()] =
                fixture::readBytes(entry.path().string());
        }
    }
    return tree;
}

// Lists the paths whose bytes differ or that exist in one tree only. The second loop skips paths
// already in a, so each path appears at most once.
std::vector<std::string> differingFiles(const Tree& a, const Tree& b) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        if (other == b.end() || other->second != bytes) {
            paths.push_back(path);
        }
    }
    for (const auto& [path, bytes] : b) {
        if (!a.count(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// On Windows this counts every handle of the process, and 0 stays if the call fails. Elsewhere it
// counts the entries of /proc/self/fd, which include the one open for this listing, so counts are
// only meaningful compared with one another.
int openDescriptors() {
#ifdef _WIN32
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
#endif
}

// For hero (n = 0) the demo copy keeps palettes 0, 2 and 5, and the raw copy keeps 9 and 15. For
// mage (n = 1) the demo keeps 0, 3 and 5, and the raw keeps 9 and 14. Every other palette in the
// ranges looped over is zeroed.
void makeWorkFolder(const std::string& root) {
    fixture::writeBytes(root + "/sheet.bmp", fixture::makeSheet());
    fs::create_directories(root + "/raw demo");
    fs::create_directories(root + "/raw");
    fs::create_directories(root + "/release");
    const char* names[] = {"hero.bmp", "mage.bmp"};
    for (int n = 0; n < 2; ++n) {
        Bytes demo = fixture::makeUniformSheet(static_cast<std::uint8_t>(0x13 + n));
        Bytes raw = fixture::makeSheet();
        for (int p = 0; p < 8; ++p) {
            if (p != 0 && p != 2 + n && p != 5) {
                clearPalette(demo, p);
            }
        }
        for (int p = 8; p < 16; ++p) {
            if (p != 9 && p != 15 - n) {
                clearPalette(raw, p);
            }
        }
        fixture::writeBytes(root + "/raw demo/" + names[n], demo);
        fixture::writeBytes(root + "/raw/" + names[n], raw);
    }
    // Release output and a notes file exist before any command runs. demosprite.bmp is 500 bytes,
    // not a sheet, and is the file the batched edit must refuse.
    fixture::writeBytes(root + "/release/hero_S1.bmp", Bytes(300, 0xEE));
    fixture::writeBytes(root + "/release/mage_P2.bmp", Bytes(2614, 0x11));
    fixture::writeBytes(root + "/release/notes.txt", Bytes(10, 'n'));
    fixture::writeBytes(root + "/demosprite.bmp", Bytes(500, 0x44));
    // A JASC-PAL text palette of 16 entries with CRLF line ends. Entry c is c*16, 255-c and 7, so
    // entry 2 is 32 253 7.
    std::string palette = "JASC-PAL\r\n0100\r\n16\r\n";
    for (int c = 0; c < 16; ++c) {
        palette += std::to_string(c * 16) + " " + std::to_string(255 - c) + " 7\r\n";
    }
    fixture::writeBytes(root + "/palette.pal", Bytes(palette.begin(), palette.end()));
}

void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}

// A function-local static, so every caller shares one map across tests until runPalettesOverMany
// clears it.
std::map<std::string, std::vector<std::string>>& sheetReports() {
    static std::map<std::string, std::vector<std::string>> reports;
    return reports;
}

const std::vector<Command>& commands() {
    // Two sheets in one folder and one in another, so that one folder flush serves two renames.
    static const std::vector<std::string> kThreeSheets = {"raw demo/hero.bmp", "sheet.bmp",
                                                          "raw demo/mage.bmp"};
    // Adds kNoSheet among the three sheets, so its refusal is reported between others that must
    // still be written.
    static const std::vector<std::string> kThreeAndOneRefused = {"raw demo/hero.bmp", kNoSheet,
                                                                 "sheet.bmp", "raw demo/mage.bmp"};
    // Built once on first call. The last two commands carry their sheet lists, which
    // checkNothingLost reads; every other command leaves that list empty.
    static const std::vector<Command> all = {
        {"palettes_3_11",
         [](auto& s) {
             sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(3),
                                  sheet::PaletteIndex::fromNumber(11), false);
         }},
        {"palettes_8_16_old",
         [](auto& s) {
             sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(8),
                                  sheet::PaletteIndex::fromNumber(16), true);
         }},
        {"null_palette",
         [](auto& s) {
             sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(1),
                                  sheet::PaletteIndex::fromNumber(1), false);
         }},
        {"copy_palette",
         [](auto& s) {
             sheet::CopyPalette(s, sheet::PaletteIndex::fromIndex(1),
                                sheet::PaletteIndex::fromIndex(5));
         }},
        {"convert_new", [](auto& s) { sheet::ConvertToNewLayout(s); }},
        {"revert_old", [](auto& s) { sheet::RevertToOldLayout(s); }},
        {"shift_palette",
         [](auto& s) {
             sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(2),
                                 sheet::PaletteIndex::fromIndex(6), {45, 1.2, 0.05}, 4, 11);
         }},
        {"ramp_palette",
         [](auto& s) { sheet::RampPalette(s, sheet::PaletteIndex::fromIndex(3), 1, 14); }},
        {"swap_palettes",
         [](auto& s) {
             sheet::SwapPalettes(s, sheet::PaletteIndex::fromIndex(0),
                                 sheet::PaletteIndex::fromIndex(9));
         }},
        {"entry_colour",
         [](auto& s) {
             sheet::SetEntryColour(s, 37, {0x12, 0x34, 0x56});
         }},
        {"import_palette", runImportPalette},
        {"undo_write_back", runUndoWriteBack},
        {"release", runRelease},
        {"demo", [](auto& s) { sheet::MakeDemoSheet(s); }},
        {"demo_after_load", runDemoAfterLoad},
        {"palettes_over_three", [](auto& s) { runPalettesOverMany(s, kThreeSheets); },
         kThreeSheets},
        {"palettes_over_three_one_refused",
         [](auto& s) { runPalettesOverMany(s, kThreeAndOneRefused); }, kThreeAndOneRefused},
    };
    return all;
}

// Requires the failure to have been reported, to start with the shown form of root and a slash,
// and to contain reason. Every file now on disk must hold either its before or its after bytes.
bool checkNothingLost(const Command& command, const std::string& root, const Tree& before,
                      const Tree& after, const std::string& message, const std::string& reason) {
    EXPECT_FALSE(message.empty()) << "the failure went unreported";
    // rfind at position 0 succeeds only when the message begins with that prefix.
    EXPECT_EQ(message.rfind(fixture::shownPath(root + "/"), 0), 0u) << "names no file: " << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;

    // A folder flush fails only after the rename has put the whole new file in place.
    const bool replaced = message.find("cannot flush its folder to disk") != std::string::npos;
    const Tree now = snapshot(root);
    for (const auto& [path, bytes] : now) {
        const auto old = before.find(path);
        const auto fresh = after.find(path);
        EXPECT_TRUE(old != before.end() || fresh != after.end())
            << "a file no command writes: " << path;
        const bool isOld = old != before.end() && old->second == bytes;
        const bool isNew = fresh != after.end() && fresh->second == bytes;
        EXPECT_TRUE(isOld || isNew) << path << " is neither its old nor its new bytes";
        // An empty sheets list marks a command on state's own sheet. That sheet must still hold
        // its old bytes unless the failure came at the folder flush.
        if (command.sheets.empty() && path == "sheet.bmp" && !replaced) {
            EXPECT_TRUE(isOld) << "the sheet changed although its write failed";
        }
    }
    for (const std::string& sheet : command.sheets) {
        const auto heard = sheetReports().find(sheet);
        // A batched sheet must have exactly one report, or its bytes are not checked.
        if (heard == sheetReports().end() || heard->second.size() != 1) {
            ADD_FAILURE() << sheet << " was not heard of exactly once";
            continue;
        }
        const std::string& report = heard->second.front();
        const auto bytes = now.find(sheet);
        if (bytes == now.end()) {
            continue;  // Reported as lost above.
        }
        // An empty report means the sheet was written, so it must hold its after bytes. Any error
        // text means it must still hold its before bytes.
        if (report.empty()) {
            EXPECT_EQ(bytes->second, after.at(sheet)) << sheet << " was reported in place";
        } else {
            EXPECT_EQ(bytes->second, before.at(sheet))
                << sheet << " changed although it was reported failed: " << report;
        }
    }
    // No file of before may be missing; new files are allowed if some command writes them.
    for (const auto& [path, bytes] : before) {
        EXPECT_TRUE(now.count(path)) << path << " was lost";
    }
    // Returns whether the failure was the folder flush, after which the new file is already in
    // place.
    return replaced;
}

// Outside Windows, sets TMPDIR to /dev/shm when that is a folder this process can write and enter,
// replacing any earlier value. On Windows it does nothing.
void preferMemoryFolders() {
#ifndef _WIN32
    if (access("/dev/shm", W_OK | X_OK) == 0 && fs::is_directory("/dev/shm")) {
        setenv("TMPDIR", "/dev/shm", 1);
    }
#endif
}

}  // namespace fault
