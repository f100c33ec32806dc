// Every command run in process with the file layer's record on, and every state the disk may
// hold after a power loss at any moment of it explored (the model is in crash_model.cpp): no
// sheet, palette file, release output or demo sheet may be anything but one of its whole
// versions. Then broken variants of the same records, which must be caught losing data.
//
// SHEETPAL_CRASH_EXHAUSTIVE=1 raises the limits (label crash-exhaustive); SHEETPAL_CRASH_SEED
// sets the seed of the sampling, printed with every figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/pixel_edits.h"
#include "sheet/release_export.h"
#include "sheet/working_state.h"
#include "tests/crash_model.h"
#include "tests/fault_fixture.h"
#include "tests/sheet_fixture.h"

namespace {

namespace fs = std::filesystem;
using fault::Command;
using fixture::Bytes;
using Kind = sheet::FileEvent::Kind;

bool exhaustive() {
    const char* value = std::getenv("SHEETPAL_CRASH_EXHAUSTIVE");
    return value != nullptr && std::string(value) == "1";
}

// The limits of the bounded run; the exhaustive run raises them for the commands themselves. The
// broken variants keep the bounded ones, as they only have to be caught.
crash::Limits limits(bool raise = exhaustive()) {
    crash::Limits l;
    if (raise) {
        l.nameStates = std::uint64_t{1} << 20;
        l.dataStates = std::uint64_t{1} << 12;
    }
    const char* seed = std::getenv("SHEETPAL_CRASH_SEED");
    l.seed = seed != nullptr ? std::strtoull(seed, nullptr, 10) : 14021;
    return l;
}

// A run of commands in one work folder: the trees before and after each, and their records.
struct RecordedRun {
    std::string root;
    std::vector<crash::Snapshot> versions;
    std::vector<crash::Log> logs;
};

// Runs `commands` one after another on one state, the record on for each.
RecordedRun record(const std::string& root, const std::vector<Command>& commands) {
    RecordedRun run;
    run.root = root;
    sheet::WorkingState state;
    state.WorkFolder = root;
    state.SheetPath = root + "/sheet.bmp";
    run.versions.push_back(crash::snapshotOf(root));
    for (const Command& command : commands) {
        run.logs.emplace_back();
        state.Files.recordTo(&run.logs.back());
        command.run(state);
        state.Files.recordTo(nullptr);
        run.versions.push_back(crash::snapshotOf(root));
    }
    return run;
}

std::string figures(const std::string& name, const crash::Report& report, const RecordedRun& run) {
    std::size_t steps = 0;
    for (const crash::Log& log : run.logs) {
        steps += log.size();
    }
    std::ostringstream out;
    out << "crash states: " << name << ": " << steps << " steps, " << report.crashPoints
        << " crash points, " << report.statesChecked << " states checked";
    if (report.sampled) {
        out << " (sampled from at most " << report.statesInModel << ", seed " << limits().seed
            << ")";
    } else {
        out << " (all of them)";
    }
    out << "; half-written " << report.halfWritten << ", lost updates " << report.lostUpdates
        << ", data lost " << report.dataLost;
    return out.str();
}

std::string findingsOf(const crash::Report& report) {
    std::string text;
    for (const crash::Finding& f : report.findings) {
        text += "\n  " + f.rule + (f.dataLost ? " (data lost)" : "") + ": " + f.path + "\n    " +
                f.state;
    }
    return text;
}

crash::Report exploreAndPrint(const std::string& name, const RecordedRun& run,
                              const crash::Limits& l = limits()) {
    const crash::Report report = crash::explore(run.root, run.versions, run.logs, l);
    std::cout << figures(name, report, run) << "\n";
    return report;
}

class CrashStates : public testing::TestWithParam<Command> {
protected:
    void SetUp() override {
        fs::create_directories(m_root);
        fault::makeWorkFolder(m_root);
    }

    fixture::TempFolder m_folder;
    std::string m_root = m_folder.path() + "/work";
};

// Every command of the table passes in every crash state.
TEST_P(CrashStates, NoStateLosesOrHalfWritesAFile) {
    const RecordedRun run = record(m_root, {GetParam()});
    ASSERT_FALSE(run.logs[0].empty());
    ASSERT_NE(run.versions[0].files, run.versions[1].files) << "the command changed nothing";
    const crash::Report report = exploreAndPrint(GetParam().name, run);
    EXPECT_GT(report.statesChecked, report.crashPoints - 1);
    EXPECT_TRUE(report.clean()) << findingsOf(report);
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashStates, testing::ValuesIn(fault::commands()),
                         fixture::CaseName{});

const Command& commandNamed(const std::string& name) {
    for (const Command& command : fault::commands()) {
        if (command.name == name) {
            return command;
        }
    }
    throw std::runtime_error("no command " + name);
}

// Any number of commands in a row is one run: a crash state may hold the files of any of them,
// each whole, and each must have made its files last by the time it returns.
TEST_F(CrashStates, ASequenceOfCommandsIsOneRun) {
    std::vector<Command> sequence;
    for (const char* name : {"palettes_3_11", "copy_palette", "import_palette", "undo_write_back",
                             "demo_after_load", "release", "palettes_over_three_one_refused"}) {
        sequence.push_back(commandNamed(name));
    }
    const RecordedRun run = record(m_root, sequence);
    const crash::Report report = exploreAndPrint("seven commands in a row", run);
    EXPECT_TRUE(report.clean()) << findingsOf(report);
}

// A release over many outputs: `sheets` demo sheets, each with `palettes` sprite and as many
// portrait palettes in use.
void makeReleaseFolder(const std::string& root, int sheets, int palettes) {
    fs::create_directories(root + "/raw demo");
    fs::create_directories(root + "/raw");
    fs::create_directories(root + "/release");
    for (int s = 0; s < sheets; ++s) {
        Bytes demo = fixture::makeUniformSheet(static_cast<std::uint8_t>(0x21 + s));
        Bytes raw = fixture::makeSheet();
        for (int p = palettes; p < 8; ++p) {
            std::fill_n(demo.begin() + static_cast<std::ptrdiff_t>(54 + 64 * p), 64,
                        std::uint8_t{0});
            std::fill_n(raw.begin() + static_cast<std::ptrdiff_t>(54 + 64 * (8 + p)), 64,
                        std::uint8_t{0});
        }
        const std::string name = "s" + std::to_string(s) + ".bmp";
        fixture::writeBytes(root + "/raw demo/" + name, demo);
        fixture::writeBytes(root + "/raw/" + name, raw);
    }
    fixture::writeBytes(root + "/release/s0_S1.bmp", Bytes(700, 0x5C));
}

const Command kRelease = {"release", [](sheet::WorkingState& s) {
                              sheet::BuildRelease(
                                  s, sheet::joinPath(s.WorkFolder, sheet::kRawDemoFolder));
                          }};

// Four sheets with every palette in use: 64 outputs under one folder flush, 2^64 combinations
// of their renames alone at the last crash point, so the names are sampled.
TEST_F(CrashStates, AReleaseOfManyOutputsIsSampled) {
    fixture::TempFolder folder;
    const std::string root = folder.path() + "/many";
    makeReleaseFolder(root, 4, 8);
    const RecordedRun run = record(root, {kRelease});
    ASSERT_EQ(run.versions[1].files.size(), run.versions[0].files.size() + 63);
    crash::Limits sample = limits(false);
    sample.nameStates = exhaustive() ? 8192 : 1024;
    const crash::Report report = exploreAndPrint("release, 64 outputs", run, sample);
    EXPECT_TRUE(report.sampled);
    EXPECT_TRUE(report.clean()) << findingsOf(report);
}

// Twenty outputs: every combination of their renames, 2^20 at the last crash point, is checked
// in the exhaustive run only.
TEST_F(CrashStates, AReleaseOfTwentyOutputsInEveryCombination) {
    if (!exhaustive()) {
        GTEST_SKIP() << "run with SHEETPAL_CRASH_EXHAUSTIVE=1 (make crash-states)";
    }
    fixture::TempFolder folder;
    const std::string root = folder.path() + "/twenty";
    makeReleaseFolder(root, 2, 5);
    const RecordedRun run = record(root, {kRelease});
    ASSERT_EQ(run.versions[1].files.size(), run.versions[0].files.size() + 19);
    const crash::Report report = exploreAndPrint("release, 20 outputs, every combination", run);
    EXPECT_FALSE(report.sampled);
    EXPECT_TRUE(report.clean()) << findingsOf(report);
}

// Broken variants, each made from a real command's record.

using Transform = std::function<crash::Log(const crash::Log&, const RecordedRun&)>;

crash::Log without(const crash::Log& log, Kind kind) {
    crash::Log out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const sheet::FileEvent& e) { return e.kind != kind; });
    return out;
}

// The absolute paths of the files that exist before the run.
std::set<std::string> filesBefore(const RecordedRun& run) {
    std::set<std::string> paths;
    for (const auto& [path, bytes] : run.versions[0].files) {
        paths.insert(run.root + "/" + path);
    }
    return paths;
}

// Replaces a file by first removing it and then renaming the new one to its name, with no
// folder flush anywhere, as a program without an atomic rename over a file might.
crash::Log removeThenRename(const crash::Log& log, const RecordedRun& run, bool flushTempFirst) {
    std::set<std::string> exists = filesBefore(run);
    crash::Log out;
    for (const sheet::FileEvent& e : log) {
        if (e.kind == Kind::FolderFlush) {
            continue;
        }
        if (e.kind == Kind::Rename && exists.count(e.newPath)) {
            if (flushTempFirst) {
                out.push_back(
                    {Kind::FolderFlush, e.newPath.substr(0, e.newPath.rfind('/')), {}, 0, {}});
            }
            out.push_back({Kind::Remove, e.newPath, {}, 0, {}});
        }
        out.push_back(e);
        if (e.kind == Kind::Create) {
            exists.insert(e.path);
        } else if (e.kind == Kind::Rename) {
            exists.erase(e.path);
            exists.insert(e.newPath);
        } else if (e.kind == Kind::Remove) {
            exists.erase(e.path);
        }
    }
    return out;
}

// Writes each file in place instead of to a temporary file renamed over it: the writes and the
// flush go to the file itself (made anew when there was none), the rename is dropped.
crash::Log writeStraightOver(const crash::Log& log, const RecordedRun& run) {
    std::set<std::string> exists = filesBefore(run);
    std::map<std::string, std::string> target;
    for (const sheet::FileEvent& e : log) {
        if (e.kind == Kind::Rename) {
            target[e.path] = e.newPath;
        }
    }
    crash::Log out;
    for (sheet::FileEvent e : log) {
        const auto renamed = target.find(e.path);
        if (e.kind == Kind::Rename) {
            continue;
        }
        if (renamed != target.end()) {
            e.path = renamed->second;
            if (e.kind == Kind::Create && exists.count(e.path)) {
                continue;
            }
            exists.insert(e.path);
        }
        out.push_back(e);
    }
    return out;
}

bool sameSteps(const crash::Log& a, const crash::Log& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const sheet::FileEvent& x, const sheet::FileEvent& y) {
                          return x.kind == y.kind && x.path == y.path && x.newPath == y.newPath &&
                                 x.offset == y.offset && x.bytes == y.bytes;
                      });
}

struct Variant {
    std::string name;
    Transform transform;
    // What the checker must report: data lost, only a moment without the file's name, only a
    // lost update.
    enum class Expect { DataLost, NameMissingOnly, LostUpdateOnly } expect;
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = {
        // The new file's name may reach the disk before its bytes: a state holds the file with
        // some or none of its blocks, and the old bytes are under no name any more.
        {"no_flush_before_rename",
         [](const crash::Log& log, const RecordedRun&) { return without(log, Kind::Flush); },
         Variant::Expect::DataLost},
        // Dropping the folder flush from the program's own records loses no data: a rename that
        // did not reach the disk leaves the old bytes in place, which the check accepts, but
        // once the command has returned that old version may still come back.
        {"no_folder_flush",
         [](const crash::Log& log, const RecordedRun&) { return without(log, Kind::FolderFlush); },
         Variant::Expect::LostUpdateOnly},
        // Where a replace removes the old file before it renames the new one, the folder flush
        // is what puts the new file's name on the disk before the removal. Without it the
        // removal may reach the disk while the new file's name does not: the old bytes are gone
        // and the new ones are under no name.
        {"remove_then_rename_no_folder_flush",
         [](const crash::Log& log, const RecordedRun& run) {
             return removeThenRename(log, run, false);
         },
         Variant::Expect::DataLost},
        // The same with the folder flushed after the new file is written: the file's name is
        // missing for a moment (the check reports it), but its new bytes are on the disk under
        // their temporary name, so nothing is lost; this shows what the folder flush above
        // decides.
        {"remove_then_rename_flushed",
         [](const crash::Log& log, const RecordedRun& run) {
             return removeThenRename(log, run, true);
         },
         Variant::Expect::NameMissingOnly},
        // Writing over the file: a state holds some of its new blocks over the old ones.
        {"write_straight_over", writeStraightOver, Variant::Expect::DataLost},
    };
    return all;
}

struct BrokenCase {
    std::string name;
    Variant variant;
    std::string command;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<BrokenCase> brokenCases() {
    std::vector<BrokenCase> all;
    for (const Variant& v : variants()) {
        for (const std::string command :
             {"palettes_3_11", "undo_write_back", "demo", "release", "palettes_over_three"}) {
            // The undo changes bytes of one block only; written in place, each block reaches
            // the disk whole or not at all in this model, so every state is old or new.
            if (v.name == "write_straight_over" && command == "undo_write_back") {
                continue;
            }
            all.push_back({v.name + "_" + command, v, command});
        }
    }
    return all;
}

class BrokenWrites : public testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        fs::create_directories(m_root);
        fault::makeWorkFolder(m_root);
    }

    fixture::TempFolder m_folder;
    std::string m_root = m_folder.path() + "/work";
};

TEST_P(BrokenWrites, AreCaughtWithTheStateThatShowsIt) {
    const BrokenCase& c = GetParam();
    RecordedRun run = record(m_root, {commandNamed(c.command)});
    const crash::Log broken = c.variant.transform(run.logs[0], run);
    ASSERT_FALSE(sameSteps(broken, run.logs[0])) << "the variant changed nothing";
    run.logs[0] = broken;
    const crash::Report report = exploreAndPrint(c.name, run, limits(false));
    const auto shown =
        std::find_if(report.findings.begin(), report.findings.end(), [&](const crash::Finding& f) {
            switch (c.variant.expect) {
                case Variant::Expect::DataLost:
                    return f.dataLost;
                case Variant::Expect::NameMissingOnly:
                    return f.rule == "half-written";
                case Variant::Expect::LostUpdateOnly:
                    return f.rule == "lost update";
            }
            return false;
        });
    ASSERT_NE(shown, report.findings.end()) << "not caught" << findingsOf(report);
    std::cout << "  caught: " << shown->rule << (shown->dataLost ? ", data lost" : "") << ": "
              << shown->path << "\n    " << shown->state << "\n";
    switch (c.variant.expect) {
        case Variant::Expect::DataLost:
            EXPECT_GT(report.dataLost, 0u);
            break;
        case Variant::Expect::NameMissingOnly:
            EXPECT_GT(report.halfWritten, 0u);
            EXPECT_EQ(report.dataLost, 0u) << findingsOf(report);
            break;
        case Variant::Expect::LostUpdateOnly:
            EXPECT_GT(report.lostUpdates, 0u);
            EXPECT_EQ(report.halfWritten, 0u) << findingsOf(report);
            EXPECT_EQ(report.dataLost, 0u);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, BrokenWrites, testing::ValuesIn(brokenCases()),
                         fixture::CaseName{});

// A record that misses a step, or names a file that is not there, is refused, not explored.
TEST_F(CrashStates, ARecordThatDoesNotFitTheFilesIsRefused) {
    RecordedRun run = record(m_root, {commandNamed("copy_palette")});
    crash::Log noRename = without(run.logs[0], Kind::Rename);
    EXPECT_THROW(crash::explore(run.root, run.versions, {noRename}, limits()), std::runtime_error);
    crash::Log stray = run.logs[0];
    stray.insert(stray.begin(), {Kind::Write, m_root + "/missing.bmp", {}, 0, Bytes(4, 1)});
    EXPECT_THROW(crash::explore(run.root, run.versions, {stray}, limits()), std::runtime_error);
}

class CrashEnvironment : public testing::Environment {
public:
    void SetUp() override {
        fault::preferMemoryFolders();
        const crash::Limits l = limits();
        std::cout << "crash states: " << (exhaustive() ? "exhaustive" : "bounded") << " run, up to "
                  << l.nameStates << " combinations of name steps per crash point and "
                  << l.dataStates << " of blocks per combination, seed " << l.seed << "\n";
    }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new CrashEnvironment);

}  // namespace
