// Every command is run once to count its file steps, then once per step and error with that
// step failing. After each failure: the error names a file and the system's reason, the inputs
// are untouched, every output is absent, its previous bytes or its whole new bytes, nothing else
// (no temporary file) lies in any folder, no file descriptor is left open, and the same command
// run again without a fault gives the whole new result.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "demo_sheet.h"
#include "edit_cycle.h"
#include "file_layer.h"
#include "release_export.h"
#include "sheet_edits.h"
#include "sheet_error.h"
#include "sheet_fixture.h"
#include "working_state.h"

namespace {

// Names each case of a parameterised test after its `name`.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

namespace fs = std::filesystem;
using fixture::Bytes;

constexpr std::size_t kColourTable = 54;
constexpr std::size_t kPaletteSize = 64;

// Every file under `root` by its path relative to it, with its bytes.
using Tree = std::map<std::string, Bytes>;

Tree snapshot(const std::string& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree[fs::relative(entry.path(), root).string()] = fixture::readBytes(entry.path());
        }
    }
    return tree;
}

// The paths whose bytes differ between two trees, or that only one of them holds.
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

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

void clearPalette(Bytes& bytes, int p) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(kColourTable + kPaletteSize * p),
                kPaletteSize, std::uint8_t{0});
}

// A work folder as the commands find it: a loaded sheet, two demo sheets with a few sprite
// palettes in use, their raw sheets with a few portrait palettes in use, a release folder that
// already holds some outputs of an earlier export (and a file no export writes), and an earlier
// demo sheet.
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
    fixture::writeBytes(root + "/release/hero_S1.bmp", Bytes(300, 0xEE));
    fixture::writeBytes(root + "/release/mage_P2.bmp", Bytes(2614, 0x11));
    fixture::writeBytes(root + "/release/notes.txt", Bytes(10, 'n'));
    fixture::writeBytes(root + "/demosprite.bmp", Bytes(500, 0x44));
}

struct Command {
    std::string name;
    // Runs the command in a work folder with a loaded sheet.
    std::function<void(sheet::WorkingState&)> run;
};

void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}

void runRelease(sheet::WorkingState& state) {
    sheet::BuildRelease(state, sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder));
}

void runDemoAfterLoad(sheet::WorkingState& state) {
    sheet::ReadSheet(state, sheet::FileLayer::kReadOnly, sheet::kSheetReadLimit);
    sheet::MakeDemoSheet(state);
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"palettes_3_11", [](auto& s) { sheet::ApplyPalettes(s, 3, 11, false); }},
        {"palettes_8_16_old", [](auto& s) { sheet::ApplyPalettes(s, 8, 16, true); }},
        {"null_palette", [](auto& s) { sheet::ApplyPalettes(s, 1, 1, false); }},
        {"copy_palette", [](auto& s) { sheet::CopyPalette(s, 1, 5); }},
        {"convert_new", [](auto& s) { sheet::ConvertToNewLayout(s); }},
        {"revert_old", [](auto& s) { sheet::RevertToOldLayout(s); }},
        {"release", runRelease},
        {"demo", [](auto& s) { sheet::MakeDemoSheet(s); }},
        {"demo_after_load", runDemoAfterLoad},
    };
    return all;
}

// The errors that the failing step reports.
constexpr int kErrors[] = {EIO, ENOSPC, EACCES};

// Faults injected over the whole suite, printed when it ends.
int g_faults = 0;

class FaultSweep : public testing::TestWithParam<Command> {
protected:
    // A fresh work folder and a state that has the sheet loaded, as the window leaves it.
    void prepare(sheet::WorkingState& state) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        makeWorkFolder(m_root);
        state.WorkFolder = m_root;
        state.SheetPath = m_root + "/sheet.bmp";
    }

    fixture::TempFolder m_folder;
    std::string m_root = m_folder.path() + "/work";
};

TEST_P(FaultSweep, EveryFailingStepLosesNothing) {
    const Command& command = GetParam();

    sheet::WorkingState clean;
    prepare(clean);
    const Tree before = snapshot(m_root);
    command.run(clean);
    const std::uint64_t steps = clean.Files.stepsTaken();
    const Tree after = snapshot(m_root);
    ASSERT_GT(steps, 0u);
    ASSERT_FALSE(differingFiles(before, after).empty())
        << "the command must change something for the sweep to mean anything";

    for (std::uint64_t k = 1; k <= steps; ++k) {
        for (const int error : kErrors) {
            SCOPED_TRACE(command.name + ": step " + std::to_string(k) + " of " +
                         std::to_string(steps) + " fails with " + std::strerror(error));
            sheet::WorkingState state;
            prepare(state);
            const int descriptors = openDescriptors();
            state.Files.failStep(k, error);
            ++g_faults;
            std::string message;
            try {
                command.run(state);
            } catch (const sheet::SheetError& e) {
                message = e.what();
            }
            ASSERT_FALSE(message.empty()) << "the failing step went unreported";
            EXPECT_EQ(message.rfind(m_root + "/", 0), 0u) << "names no file: " << message;
            EXPECT_NE(message.find(std::strerror(error)), std::string::npos) << message;
            EXPECT_EQ(openDescriptors(), descriptors);

            // A folder flush fails only after the rename has put the whole new file in place.
            const bool replaced =
                message.find("cannot flush its folder to disk") != std::string::npos;
            const Tree now = snapshot(m_root);
            for (const auto& [path, bytes] : now) {
                const auto old = before.find(path);
                const auto fresh = after.find(path);
                ASSERT_TRUE(old != before.end() || fresh != after.end())
                    << "a file no command writes: " << path;
                const bool isOld = old != before.end() && old->second == bytes;
                const bool isNew = fresh != after.end() && fresh->second == bytes;
                EXPECT_TRUE(isOld || isNew) << path << " is neither its old nor its new bytes";
                if (path == "sheet.bmp" && !replaced) {
                    EXPECT_TRUE(isOld) << "the sheet changed although its write failed";
                }
            }
            for (const auto& [path, bytes] : before) {
                EXPECT_TRUE(now.count(path)) << path << " was lost";
            }

            // Nothing the failure left behind stops the command from working next time (an edit
            // whose new sheet is already in place would be applied twice, so it is not rerun).
            if (!replaced) {
                command.run(state);
                EXPECT_EQ(differingFiles(snapshot(m_root), after), std::vector<std::string>{});
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultSweep, testing::ValuesIn(commands()), CaseName{});

// Puts the work folders on a memory-backed file system where there is one: the sweep writes
// thousands of files, and what it proves does not depend on the disk under them. Prints the
// number of faults injected once every sweep has run.
class SweepEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (access("/dev/shm", W_OK | X_OK) == 0 && fs::is_directory("/dev/shm")) {
            setenv("TMPDIR", "/dev/shm", 1);
        }
    }
    void TearDown() override { std::cout << "fault sweep: " << g_faults << " faults injected\n"; }
};

const auto* const g_countPrinter = testing::AddGlobalTestEnvironment(new SweepEnvironment);

}  // namespace
