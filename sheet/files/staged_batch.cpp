#include "sheet/files/staged_batch.h"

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

void StagedBatch::add(const std::string& path, const std::function<void()>& step) {
    if (m_files.stagedCount() >= FileLayer::kMaxStaged || m_files.isStaged(path)) {
        commit();
        if (m_policy == Policy::OneOutput) {
            throwKept();
        }
    }
    step();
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
}

void StagedBatch::throwKept() const {
    if (m_kept) {
        throw *m_kept;
    }
}

}  // namespace sheet
