#include "sheet/files/staged_batch.h"

#include <algorithm>
#include <utility>

namespace sheet {

StagedBatch::~StagedBatch() {
    if (m_finished) {
        return;
    }
    try {
        commit();
        if (m_policy == Policy::OneOutput) {
            m_files.flushPendingFolders();
        }
    } catch (...) {
        // The failure that stopped the writer is the one to report.
    }
}

bool StagedBatch::holds(const std::string& key) const {
    return std::any_of(m_locks.begin(), m_locks.end(),
                       [&](const SheetLock& lock) { return lock.key() == key; });
}

void StagedBatch::add(const std::string& path, const std::function<void()>& step) {
    const std::string key = m_files.lockKey(path);
    const bool held = holds(key);
    const bool sortsBelowHeld =
        !held && std::any_of(m_locks.begin(), m_locks.end(),
                             [&](const SheetLock& lock) { return key < lock.key(); });
    // A lock out of the order of keys is taken only when it is free now: a wait for it while
    // holding a lock of a higher key could wait on a process that waits for this one.
    SheetLock outOfOrder;
    if (sortsBelowHeld) {
        outOfOrder = m_files.lockSheetIfFree(path);
    }
    const bool full = std::max(m_files.stagedCount(), m_locks.size()) >= m_budget;
    if ((full && !held) || m_files.stagedCount() >= m_budget || m_files.isStaged(path) ||
        (sortsBelowHeld && !outOfOrder.held())) {
        commit();
        if (m_policy == Policy::OneOutput) {
            throwKept();
        }
    }
    if (outOfOrder.held()) {
        m_locks.push_back(std::move(outOfOrder));
    } else if (!holds(key)) {
        m_locks.push_back(m_files.lockSheet(path));
    }
    step();
}

void StagedBatch::lockGroup(const std::vector<std::string>& paths, const LockRefusal& refused) {
    commit();
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(paths.size());
    for (const std::string& path : paths) {
        keyed.emplace_back(m_files.lockKey(path), path);
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size();) {
        // The paths of one key (names of one sheet) follow each other.
        std::size_t end = i;
        while (end < keyed.size() && keyed[end].first == keyed[i].first) {
            ++end;
        }
        if (!holds(keyed[i].first)) {
            try {
                m_locks.push_back(m_files.lockSheet(keyed[i].second));
            } catch (const SheetError& e) {
                for (std::size_t j = i; j < end; ++j) {
                    refused(keyed[j].second, e);
                }
            }
        }
        i = end;
    }
}

void StagedBatch::finish() {
    commit();
    if (m_policy == Policy::OneOutput) {
        throwKept();
        m_files.flushPendingFolders();
    }
    m_finished = true;
    throwKept();
}

void StagedBatch::commit() {
    const bool oneOutput = m_policy == Policy::OneOutput;
    try {
        m_files.commitStaged(
            [&](const std::string& path, const SheetError* error) {
                if (error != nullptr && oneOutput && !m_kept) {
                    m_kept = *error;
                }
                m_done(path, error);
            },
            /*flushFoldersNow=*/!oneOutput);
    } catch (const SheetError& e) {
        // A folder flush that failed, thrown once every file was heard of.
        if (!m_kept) {
            m_kept = e;
        }
    }
    // Every staged file is in place, or was given up, so their turn ends.
    m_locks.clear();
}

void StagedBatch::throwKept() const {
    if (m_kept) {
        throw *m_kept;
    }
}

}  // namespace sheet
