// The disk model behind the crash-state explorer.
//
// Files are inodes, and names are kept apart from them: each folder maps names to inodes. Create
// makes a new, empty inode under a new name; Rename moves the inode of one name to another name in
// the same folder, dropping whatever that name held; Remove drops a name; Write and Flush act on
// the inode the name points to when they are taken, wherever that inode's names go later.
// The process sees every step at once. What the disk holds after a power loss is the durable part
// plus any allowed choice of the rest:
// - Data. A Flush of a file makes every earlier write to its inode durable. A write not yet
//   flushed may or may not have reached the disk, 4096-byte block by block, each block on its own
//   and in no order with the other steps: a block holds its durable bytes, or its bytes as they
//   were after any one of the unflushed writes that touched it (a page written back at that
//   moment). The file is as long as its durable length or the end of the furthest write to a
//   block that reached the disk; bytes never written read as zero.
// - Names. A FolderFlush makes every earlier name step in that folder durable. A name step in a
//   folder after that folder's last flush may or may not have reached the disk, each on its own
//   (any subset of them); a rename is one step, its two names change together. A file's Flush
//   makes none of its names durable, and names reach the disk independently of data.
// - The power may go before the first step or after any step.
// The check of every state: each name that is not a temporary file's holds one of the versions the
// commands left under it at their ends, whole, or is absent where such a version is absent (a
// name no command leaves a file under must be absent); and right after a command has returned,
// each such name holds that command's version, else an earlier one came back (a lost update). A
// half-written state also loses data when the name held a file before the run and no temporary
// file holds one of its versions whole either: the old bytes are gone and the new ones are
// nowhere whole.
// States that differ only in temporary names (name steps that touch nothing else, the blocks of
// inodes no other name points to) are counted as one state, since temporary files may hold
// anything; for the data-loss verdict the worst of them is taken, in which none of those steps
// reached the disk.
// Where a crash point has more combinations than the Limits, they are sampled: no choice, every
// choice, each one alone, each one left out alone, then random ones from the given seed. A name's
// value depends only on the steps that name it, so the single choices alone reach every value any
// one name can take. Where the blocks of several inodes together have too many combinations, each
// inode's choices are tried with the others at their durable bytes: a name's verdict depends on
// its own inode's bytes alone.

#include "tests/crash_model.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "tests/crash_disk.h"
#include "tests/crash_states.h"
#include "tests/crash_verdicts.h"

namespace crash {

namespace {

namespace fs = std::filesystem;

std::string describeEvent(const sheet::FileEvent& event, const std::string& root) {
    auto rel = [&](const std::string& p) {
        return p.rfind(root + "/", 0) == 0 ? p.substr(root.size() + 1) : p;
    };
    std::string text = kindName(event.kind) + " " + rel(event.path);
    if (event.kind == sheet::FileEvent::Kind::Rename) {
        text += " -> " + rel(event.newPath);
    }
    if (event.kind == sheet::FileEvent::Kind::Write) {
        text += " (" + std::to_string(event.bytes.size()) + " bytes at " +
                std::to_string(event.offset) + ")";
    }
    return text;
}

}  // namespace

bool isTemporary(const std::string& path) {
    const std::string name = sheet::baseName(path);
    const std::string prefix = sheet::FileLayer::kTempPrefix;
    const std::string suffix = sheet::FileLayer::kTempSuffix;
    return name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Snapshot snapshotOf(const std::string& root) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            snapshot.folders.insert(path);
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            snapshot.files[path] = Bytes(std::istreambuf_iterator<char>(in), {});
        }
    }
    return snapshot;
}

Report explore(const std::string& root, const std::vector<Snapshot>& versions,
               const std::vector<Log>& logs, const Limits& limits) {
    if (versions.size() != logs.size() + 1) {
        throw std::runtime_error("one tree is needed before the run and one after each command");
    }
    if (versions.size() > 63) {
        throw std::runtime_error("at most 62 commands in one run");
    }
    std::string cleanRoot = root;
    while (cleanRoot.size() > 1 && cleanRoot.back() == '/') {
        cleanRoot.pop_back();
    }
    std::vector<const Snapshot*> pointers;
    for (const Snapshot& v : versions) {
        pointers.push_back(&v);
    }
    Report report;
    std::mt19937_64 random(limits.seed);
    Disk disk(versions[0]);
    // Every state at the crash point the disk is at, each with its verdicts.
    auto checkCrashPoint = [&](std::size_t allowedUpTo, int required, const std::string& where) {
        CrashStates states(disk, pointers, limits, random, report);
        CrashVerdicts verdicts(states, allowedUpTo, required, where, report);
        states.run([&](const CrashState& state) { verdicts.check(state); });
        ++report.crashPoints;
    };
    std::size_t total = 0;
    for (const Log& log : logs) {
        total += log.size();
    }
    std::size_t index = 0;
    for (std::size_t command = 0; command <= logs.size(); ++command) {
        // Power lost right after the command before this one returned (or before the run).
        {
            const std::string where = command == 0
                                          ? "Power lost before the first step"
                                          : "Power lost after step " + std::to_string(index) +
                                                " of " + std::to_string(total) + ", when command " +
                                                std::to_string(command) + " has returned";
            checkCrashPoint(command, static_cast<int>(command), where);
        }
        if (command == logs.size()) {
            break;
        }
        const Log& log = logs[command];
        for (std::size_t i = 0; i < log.size(); ++i) {
            disk.apply(log[i], index, cleanRoot);
            ++index;
            if (i + 1 == log.size()) {
                break;  // the crash point after the last step is the one after the command
            }
            const std::string where = "Power lost after step " + std::to_string(index) + " of " +
                                      std::to_string(total) + " (" +
                                      describeEvent(log[i], cleanRoot) + ")";
            checkCrashPoint(command + 1, -1, where);
        }
        // The replay must end where the real run ended: the record misses no step.
        if (disk.visible() != versions[command + 1].files) {
            std::string which;
            const auto seen = disk.visible();
            for (const auto& [path, bytes] : versions[command + 1].files) {
                const auto found = seen.find(path);
                if (found == seen.end() || found->second != bytes) {
                    which += " " + path;
                }
            }
            for (const auto& [path, bytes] : seen) {
                if (!versions[command + 1].files.count(path)) {
                    which += " " + path;
                }
            }
            throw std::runtime_error("the record of command " + std::to_string(command + 1) +
                                     " does not lead to the files it left:" + which);
        }
    }
    return report;
}

}  // namespace crash
