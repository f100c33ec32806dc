#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/crash_model.h"

// The replay of the file layer's record onto the model of a disk that crash_model.cpp
// describes: inodes apart from the names of each folder, and what of them is durable.
namespace crash {

constexpr std::size_t kBlockSize = 4096;
// What a name points to when it holds no file.
constexpr int kAbsent = -1;

struct PendingWrite {
    std::uint64_t offset = 0;
    Bytes bytes;
};

struct Inode {
    Bytes durable;
    std::vector<PendingWrite> pending;
    // How it came to be, for the messages: "sheet.bmp as it was" or "created as .x.tmp".
    std::string origin;
};

// One name step: the names it sets, each to an inode or to nothing.
struct NameStep {
    std::size_t event = 0;
    std::string folder;
    std::vector<std::pair<std::string, int>> sets;
    std::string what;
};

// The word for a step of the record in the messages: "create", "flush folder".
std::string kindName(sheet::FileEvent::Kind kind);

// The disk as the replay leaves it: what the process sees and what is durable.
class Disk {
public:
    explicit Disk(const Snapshot& start);

    // Takes step `index` of the run, whose paths are absolute under `root`; throws
    // std::runtime_error when the step does not fit the disk as it is.
    void apply(const sheet::FileEvent& event, std::size_t index, const std::string& root);

    // Every file the process sees, with the bytes it sees.
    std::map<std::string, Bytes> visible() const;

    const std::vector<Inode>& inodes() const { return m_inodes; }
    const std::map<std::string, int>& durableNames() const { return m_durable; }
    // The name steps not yet durable, in the order taken.
    std::vector<const NameStep*> pendingSteps() const;

    // `bytes` with `write` laid over them, grown with zeros up to its end.
    static void overlay(Bytes& bytes, const PendingWrite& write);

private:
    int newInode(const std::string& origin);
    static void setName(std::map<std::string, int>& names, const std::string& name, int id);
    void addStep(std::size_t index, const std::string& path,
                 std::vector<std::pair<std::string, int>> sets, const std::string& what);
    int liveInode(const std::string& path, std::size_t index) const;
    void requireFolder(const std::string& folder, std::size_t index) const;
    // `path` relative to `root`, with single separators and none at the end.
    static std::string relative(const std::string& path, const std::string& root,
                                std::size_t index);

    std::set<std::string> m_folders;
    std::vector<Inode> m_inodes;
    std::map<std::string, int> m_live;
    std::map<std::string, int> m_durable;
    std::map<std::string, std::vector<NameStep>> m_pending;
};

// The unflushed blocks of one inode and their possible contents at a crash point.
struct BlockVersions {
    std::size_t block = 0;
    // versions[j - 1]: the block's bytes after the first j unflushed writes that touch it.
    std::vector<Bytes> versions;
    // ends[j - 1]: the furthest end of those writes inside the block.
    std::vector<std::size_t> ends;
};

std::vector<BlockVersions> blockVersionsOf(const Inode& inode);

// The bytes an inode holds when block list[i] is at version choice[i] (0: durable).
Bytes contentOf(const Inode& inode, const std::vector<BlockVersions>& list,
                const std::uint32_t* choice);

}  // namespace crash
