/*
 * Tests a batch that stages files through a FileLayer and puts them in place. The layer records
 * every step it takes into m_log, and each commit is reported to m_done. Each test checks the
 * bytes on disk, what m_done heard, and the order of the recorded steps. restart() lets one test
 * run once under each policy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/files/staged_batch.h"
#include "sheet/sheet_error.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using Kind = sheet::FileEvent::Kind;
using Policy = sheet::StagedBatch::Policy;

// The old and new contents differ in both length and fill byte, so any file left half-replaced or
// unchanged shows up in the read-back comparison.
const Bytes kOldA(100, 0x11);
const Bytes kOldB(100, 0x22);
const Bytes kNewA(300, 0xA1);
const Bytes kNewB(300, 0xB2);

class StagedBatch : public testing::Test {
protected:
    StagedBatch() {
        restart();
        // From here on, each step m_files takes is appended to m_log, which indexOf and countOf
        // search.
        m_files.recordTo(&m_log);
    }

    // Puts both files back to their old bytes and forgets what the last round recorded and heard,
    // so that one test can run once for each policy.
    void restart() {
        fixture::writeBytes(m_a, kOldA);
        fixture::writeBytes(m_b, kOldB);
        m_log.clear();
        m_heard.clear();
    }

    void add(sheet::StagedBatch& batch, const std::string& path, const Bytes& bytes) {
        // The lambda captures path and bytes by reference, so both must still live whenever the
        // batch runs it.
        batch.add(path, [&] { m_files.stageFile(path, bytes.data(), bytes.size()); });
    }

    // Where the first step of `kind` at or after `from` stands in the record.
    std::size_t indexOf(Kind kind, std::size_t from = 0) const {
        const auto found =
            std::find_if(m_log.begin() + static_cast<std::ptrdiff_t>(from), m_log.end(),
                         [&](const sheet::FileEvent& e) { return e.kind == kind; });
        // When no step matches, this returns m_log.size(). For example, if the log holds only one
        // Create, the search for a second one yields size(), and the ASSERT_LT below then fails.
        return static_cast<std::size_t>(found - m_log.begin());
    }

    std::size_t countOf(Kind kind) const {
        return static_cast<std::size_t>(std::count_if(
            m_log.begin(), m_log.end(), [&](const sheet::FileEvent& e) { return e.kind == kind; }));
    }

    fixture::TempFolder m_folder;
    std::string m_a = m_folder.file("a.bmp");
    std::string m_b = m_folder.file("b.bmp");
    sheet::FileLayer m_files;
    std::vector<sheet::FileEvent> m_log;
    // What `m_done` heard, one line a file.
    std::vector<std::string> m_heard;
    // error is null for a file that went into place. The path, or the path with " failed", is
    // pushed in the order of the reports, so m_heard also shows the commit order.
    sheet::FileLayer::CommitReport m_done = [this](const std::string& path,
                                                   const sheet::SheetError* error) {
        m_heard.push_back(error == nullptr ? path : path + " failed");
    };
};

// The throw leaves the block while the batch is still alive, so it is the batch's destructor
// during unwinding that must put both files in place. It must do so with a single folder flush as
// the last recorded step and leave no other entries in the folder.
TEST_F(StagedBatch, WhenTheWriterStopsByAFailureWhatItStagedGoesIntoPlaceAndItsFolderIsFlushed) {
    for (const Policy policy : {Policy::EachFileAlone, Policy::OneOutput}) {
        SCOPED_TRACE(policy == Policy::OneOutput ? "one output" : "each file alone");
        restart();
        EXPECT_THROW(
            {
                sheet::StagedBatch batch(m_files, policy, m_done);
                add(batch, m_a, kNewA);
                add(batch, m_b, kNewB);
                throw std::runtime_error("the writer stopped");
            },
            std::runtime_error);
        EXPECT_EQ(fixture::readBytes(m_a), kNewA);
        EXPECT_EQ(fixture::readBytes(m_b), kNewB);
        EXPECT_EQ(m_heard, (std::vector<std::string>{m_a, m_b}));
        EXPECT_EQ(countOf(Kind::FolderFlush), 1u);
        ASSERT_FALSE(m_log.empty());
        EXPECT_EQ(m_log.back().kind, Kind::FolderFlush);
        EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    }
}

TEST_F(StagedBatch, AFileStagedAgainWaitsUntilItsEarlierBytesAreInPlace) {
    const Bytes first(200, 0x01);
    sheet::StagedBatch batch(m_files, Policy::EachFileAlone, m_done);
    add(batch, m_a, first);
    add(batch, m_a, kNewA);
    batch.finish();
    EXPECT_EQ(fixture::readBytes(m_a), kNewA);
    EXPECT_EQ(m_heard, (std::vector<std::string>{m_a, m_a}));
    // The first copy is renamed, and its folder flushed, before the second is created.
    const std::size_t secondCreate = indexOf(Kind::Create, indexOf(Kind::Create) + 1);
    ASSERT_LT(secondCreate, m_log.size());
    EXPECT_LT(indexOf(Kind::Rename), secondCreate);
    EXPECT_LT(indexOf(Kind::FolderFlush), secondCreate);
}

TEST_F(StagedBatch, AFailedFileIsOnlyReportedWhenEachStandsAloneAndIsThrownForOneOutput) {
    for (const Policy policy : {Policy::EachFileAlone, Policy::OneOutput}) {
        SCOPED_TRACE(policy == Policy::OneOutput ? "one output" : "each file alone");
        restart();
        std::string message;
        {
            sheet::StagedBatch batch(m_files, policy, m_done);
            add(batch, m_a, kNewA);
            add(batch, m_b, kNewB);
            // The commit flushes and closes each file (two steps each), then renames a.bmp.
            m_files.failStep(5, EIO);
            // messageOf gives "no error" when finish() returns without throwing.
            message = fixture::messageOf([&] { batch.finish(); });
        }
        // Only OneOutput makes finish() throw. Under both policies, a.bmp keeps its old bytes
        // while b.bmp is still replaced and the folder is flushed once.
        if (policy == Policy::OneOutput) {
            EXPECT_EQ(message, m_a + ": cannot replace the file: " + std::strerror(EIO));
        } else {
            EXPECT_EQ(message, "no error");
        }
        EXPECT_EQ(fixture::readBytes(m_a), kOldA);
        EXPECT_EQ(fixture::readBytes(m_b), kNewB);
        EXPECT_EQ(m_heard, (std::vector<std::string>{m_a + " failed", m_b}));
        EXPECT_EQ(countOf(Kind::FolderFlush), 1u);
        EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    }
}

}  // namespace
