#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"

namespace sheet {

// Many safe writes through one FileLayer, staged and committed in batches. The batch owns the
// rules every such writer keeps:
// - it commits before a file would be staged past FileLayer::stagingBudget(), and before a file
//   already staged is staged again, so that the later bytes land after the earlier ones;
// - each file's lock (FileLayer::lockSheet()) is held from before it is staged until its commit
//   ended, and it never waits for a lock out of the order of their keys: a lock whose key sorts
//   below one it holds is taken at once when it is free, and otherwise only after a commit gave
//   back the others, so that two Sheetpal processes never wait on each other;
// - when the writer stops before finish(), by a failure or otherwise, the files staged so far are
//   whole, so they go into place all the same, with their folders flushed; a failure while doing
//   so is dropped, as the one that stopped the writer is the one to report;
// - the first failure its policy keeps is thrown, at the moment the policy says;
// - the folders are flushed at each commit, or once by finish(), as the policy says.
// `done` hears of each committed file right after its rename, or with the error that stopped it.
class StagedBatch {
public:
    enum class Policy {
        // Each file stands alone (an edit of many sheets): a file that fails is only reported,
        // each commit flushes its own folders, and finish() throws the first folder flush that
        // failed once every file was heard of.
        EachFileAlone,
        // The files make one output (the release export): the first file that fails is thrown
        // once the commit it was in has ended, and the folders are flushed once, by finish().
        OneOutput,
    };

    StagedBatch(FileLayer& files, Policy policy, const FileLayer::CommitReport& done)
        : m_files(files), m_policy(policy), m_done(done), m_budget(FileLayer::stagingBudget()) {}
    StagedBatch(const StagedBatch&) = delete;
    StagedBatch& operator=(const StagedBatch&) = delete;
    // Puts in place what is still staged unless finish() ended.
    ~StagedBatch();

    // Stages the next file: commits first when the rules above say so, takes its lock unless
    // it holds it, then calls `step`, which reads the file and stages `path` with
    // FileLayer::stageFile() or leaves the file alone. A failure of `step`, or the lock's, is
    // thrown as it is.
    void add(const std::string& path, const std::function<void()>& step);

    // Commits what is staged, then takes the locks of all of `paths` (at most budget() files of
    // distinct keys) in the order of their keys, so that add() finds each held. A lock that
    // cannot be had goes to `refused` for each of its paths, and the others are still taken.
    using LockRefusal = std::function<void(const std::string& path, const SheetError& error)>;
    void lockGroup(const std::vector<std::string>& paths, const LockRefusal& refused);

    // How many files it stages at most before it commits them.
    std::size_t budget() const { return m_budget; }

    // Commits what is staged and flushes the folders still to flush; throws the failure kept.
    void finish();

private:
    void commit();
    void throwKept() const;
    bool holds(const std::string& key) const;

    FileLayer& m_files;
    Policy m_policy;
    const FileLayer::CommitReport& m_done;
    const std::size_t m_budget;
    // The locks of the files staged since the last commit, and of those lockGroup() took.
    std::vector<SheetLock> m_locks;
    std::optional<SheetError> m_kept;
    bool m_finished = false;
};

}  // namespace sheet
