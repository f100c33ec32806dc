#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"

// The states a disk may hold after a power loss at any moment of a run of commands, replayed
// from the file layer's record of its steps; the model is described in crash_model.cpp.
namespace crash {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<sheet::FileEvent>;

// What a folder tree holds: every regular file by its path relative to the tree's root, and
// every folder the same way ("" is the root).
struct Snapshot {
    std::map<std::string, Bytes> files;
    std::set<std::string> folders;
};

// Reads a tree from the disk.
Snapshot snapshotOf(const std::string& root);

// How far the enumeration goes before it samples.
struct Limits {
    // Combinations of name steps tried at one crash point; beyond, a sample of this many.
    std::uint64_t nameStates = 1024;
    // Combinations of block contents tried for one combination of names; beyond, a sample.
    std::uint64_t dataStates = 64;
    // Seeds the sampling.
    std::uint64_t seed = 1;
};

// One crash state in which a file is not what it may be.
struct Finding {
    // "half-written" (a name holds bytes no run left there, or lacks a file it must hold),
    // "lost update" (a command had returned and an earlier version came back).
    std::string rule;
    // The file existed before the run, and neither its name nor any temporary file holds one
    // of its versions whole.
    bool dataLost = false;
    std::string path;
    // The crash point and the state, in words.
    std::string state;
};

struct Report {
    // Moments at which the power may go: before the first step and after each.
    std::size_t crashPoints = 0;
    // States checked, each a distinct state as far as the files that are checked can tell.
    std::uint64_t statesChecked = 0;
    // Whether some crash point had more states than the limits and was sampled.
    bool sampled = false;
    // The number of states the sampled crash points had, at most (a count of all when none
    // was sampled).
    double statesInModel = 0;
    std::uint64_t halfWritten = 0;
    std::uint64_t lostUpdates = 0;
    std::uint64_t dataLost = 0;
    // The first findings of each rule, for the message.
    std::vector<Finding> findings;

    bool clean() const { return halfWritten == 0 && lostUpdates == 0; }
};

// Explores a run of commands: `versions[0]` is the tree under `root` before the first
// command and `versions[i + 1]` the tree after command i, whose record is `logs[i]` (paths
// in it absolute, under `root`). Throws std::runtime_error when a log does not fit the tree it
// starts from or does not lead to the tree that follows it: then the record misses a step.
Report explore(const std::string& root, const std::vector<Snapshot>& versions,
               const std::vector<Log>& logs, const Limits& limits);

// Whether the last component of `path` is a name the file layer gives its temporary files.
bool isTemporary(const std::string& path);

}  // namespace crash
