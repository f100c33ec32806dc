// Two writers of one sheet: a read that another program's save cut across is read again, a save
// that arrives between an edit's read and its rename is never renamed over, and Sheetpal's own
// processes take turns at a sheet through its lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/files/file_layer.h"
#include "sheet/files/staged_batch.h"
#include "sheet/palette_index.h"
#include "sheet/palette_variants.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

namespace {

using fixture::Bytes;
using Kind = sheet::SheetError::Kind;

// Saves `bytes` over `path` as many programs save: a new file renamed over the old.
void saveByRename(const std::string& path, const Bytes& bytes) {
    // The bytes go to a sibling file that is then renamed over the path, so the path names a new
    // file rather than the old one rewritten. This is the change the file layer's identity checks
    // are meant to notice.
    fixture::writeBytes(path + ".other", bytes);
    std::filesystem::rename(path + ".other", path);
}

// This returns the kind of the SheetError the step throws, or Kind::Other when it throws nothing,
// so a test expecting a refusal fails if none comes. Exceptions of other types pass through.
Kind kindOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const sheet::SheetError& e) {
        return e.kind();
    }
    return Kind::Other;
}

class TwoWriters : public testing::Test {
protected:
    // m_other differs from m_sheet only by palettes 3 and 4 being swapped, so a comparison tells
    // which of the two saves a read or write ended with.
    Bytes m_sheet = fixture::makeSheet();
    Bytes m_other = fixture::withPalettesSwapped(fixture::makeSheet(), 3, 4);
    fixture::TempFolder m_folder;
    // This depends on m_folder being declared first, because members are initialized in
    // declaration order.
    std::string m_path = m_folder.write("hero.bmp", m_sheet);
    sheet::FileLayer m_files;
};

TEST_F(TwoWriters, AReadThatASaveCutAcrossIsReadAgainAndOneThatNeverSettlesIsRefused) {
    Bytes read(fixture::makeSheet().size() + 1);
    sheet::FileIdentity identity;
    int reads = 0;
    // The hook runs after each read; the first read is followed by a save, so the layer must see
    // the file change and read again.
    m_files.afterRead([&](const std::string&) {
        if (++reads == 1) {
            saveByRename(m_path, m_other);
        }
    });
    // The buffer has one byte to spare; readFile returns how many bytes it read, and the buffer is
    // cut to that count.
    const std::size_t n = m_files.readFile(m_path, sheet::OpenMode::ReadOnly, read.data(),
                                           read.size(), nullptr, &identity);
    read.resize(n);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(read, m_other);
    // The identity given is the file's as it stands, which a plain read sees again.
    sheet::FileIdentity again;
    m_files.afterRead(nullptr);
    m_files.readFile(m_path, sheet::OpenMode::ReadOnly, read.data(), read.size(), nullptr, &again);
    EXPECT_EQ(identity, again);

    reads = 0;
    // Every read is followed by a save that alternates between two contents, so the file never
    // settles. The read must give up after kReadAttempts tries with the message below.
    m_files.afterRead([&](const std::string&) {
        ++reads;
        saveByRename(m_path, reads % 2 == 0 ? m_sheet : m_other);
    });
    EXPECT_EQ(fixture::messageOf([&] {
                  m_files.readFile(m_path, sheet::OpenMode::ReadOnly, read.data(), read.size(),
                                   nullptr, &identity);
              }),
              m_path +
                  " was changed by another program while this edit was being written; "
                  "nothing was written");
    EXPECT_EQ(reads, sheet::FileLayer::kReadAttempts);
}

TEST_F(TwoWriters, ASafeWriteRefusesToReplaceASaveItDidNotReadAndLeavesNoTemporaryFile) {
    sheet::FileIdentity asRead;
    Bytes read(m_sheet.size());
    // This ReadWrite read records in asRead the identity of the file as read, which the safe write
    // checks before it replaces anything.
    m_files.readFile(m_path, sheet::OpenMode::ReadWrite, read.data(), read.size(), nullptr,
                     &asRead);
    const Bytes mine = fixture::withPalettesSwapped(m_sheet, 1, 2);
    // The hook saves another program's file just before the replacement, so the file no longer has
    // the identity recorded in asRead.
    m_files.beforeReplace([&](const std::string&) { saveByRename(m_path, m_other); });
    const auto write = [&] {
        m_files.writeFileSafely(m_path, mine.data(), mine.size(), true, &asRead);
    };
    EXPECT_EQ(kindOf(write), Kind::ChangedMeanwhile);
    EXPECT_EQ(fixture::readBytes(m_path), m_other);
    // The folder listing shows the temporary file was removed when the write was refused.
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});

    // Untouched since its read, the file is replaced.
    m_files.beforeReplace(nullptr);
    // Reading again refreshes asRead to the current file, so the same write now succeeds.
    m_files.readFile(m_path, sheet::OpenMode::ReadWrite, read.data(), read.size(), nullptr,
                     &asRead);
    write();
    EXPECT_EQ(fixture::readBytes(m_path), mine);
}

class TwoWritersEdit : public TwoWriters {
protected:
    // This runs EditSheets and gathers one "path: ok" or "path: message" entry per report, in the
    // order the reports arrive.
    std::vector<std::string> edit(const std::vector<std::string>& paths,
                                  const sheet::SheetEdit& change) {
        std::vector<std::string> heard;
        sheet::EditSheets(m_state, paths, change,
                          [&](const std::string& path, const sheet::SheetError* error) {
                              heard.push_back(path + ": " + (error ? error->what() : "ok"));
                          });
        return heard;
    }
    // This is the same change withPalettesSwapped(bytes, 1, 2) makes, so expected files can be
    // built with the fixture.
    sheet::SheetEdit swapOneTwo() const {
        return sheet::swapPalettesChange(sheet::PaletteIndex::fromIndex(1),
                                         sheet::PaletteIndex::fromIndex(2));
    }

    // m_state owns its own FileLayer, separate from the inherited m_files, so hooks for edit()
    // must be set on m_state.Files.
    sheet::WorkingState m_state;
};

TEST_F(TwoWritersEdit, ABatchDoesItsEditAgainOnTheBytesAnotherProgramSavedMeanwhile) {
    const std::string other = m_folder.write("other.bmp", m_sheet);
    int saves = 0;
    m_state.Files.beforeReplace([&](const std::string& path) {
        // The hook fires only at m_path's first replacement. The redone edit then applies the swap
        // to m_other's bytes, and m_path is reported after other.
        if (path == m_path && saves++ == 0) {
            saveByRename(m_path, m_other);
        }
    });
    const auto heard = edit({m_path, other}, swapOneTwo());
    EXPECT_EQ(fixture::readBytes(m_path), fixture::withPalettesSwapped(m_other, 1, 2));
    EXPECT_EQ(fixture::readBytes(other), fixture::withPalettesSwapped(m_sheet, 1, 2));
    EXPECT_EQ(heard, (std::vector<std::string>{other + ": ok", m_path + ": ok"}));
}

TEST_F(TwoWritersEdit, ASheetSavedMeanwhileAtEveryTryIsRefusedAndTheOthersAreEdited) {
    const std::string other = m_folder.write("other.bmp", m_sheet);
    int saves = 0;
    m_state.Files.beforeReplace([&](const std::string& path) {
        if (path == m_path) {
            ++saves;
            // Each attempt at m_path meets a new save: palette 5 swapped with 6, then with 7, and
            // so on. The edit therefore never finds the file as it read it, and it stops after the
            // first try plus kEditRedoLimit redos.
            saveByRename(m_path, fixture::withPalettesSwapped(m_sheet, 5, saves + 5));
        }
    });
    const auto heard = edit({m_path, other}, swapOneTwo());
    EXPECT_EQ(saves, 1 + sheet::kEditRedoLimit);
    EXPECT_EQ(fixture::readBytes(m_path), fixture::withPalettesSwapped(m_sheet, 5, saves + 5));
    EXPECT_EQ(fixture::readBytes(other), fixture::withPalettesSwapped(m_sheet, 1, 2));
    EXPECT_EQ(heard, (std::vector<std::string>{
                         other + ": ok",
                         m_path + ": " + m_path +
                             " was changed by another program while this edit was being written; "
                             "nothing was written"}));
}

TEST_F(TwoWritersEdit, ASheetThereIsNoMemoryToChangeIsNamedAndLeftAsItWas) {
    // An edit that always throws bad_alloc must become a named error for that sheet and leave the
    // file's bytes as they were.
    const sheet::SheetEdit starved(
        [](std::span<std::uint8_t>, sheet::SheetEdit::Scratch) { throw std::bad_alloc(); });
    EXPECT_EQ(edit({m_path}, starved),
              std::vector<std::string>{m_path + ": " + m_path + ": not enough memory to read it"});
    EXPECT_EQ(fixture::readBytes(m_path), m_sheet);
}

// The lock helper, another process that takes the sheet's lock and keeps it.
class Holder {
public:
    explicit Holder(const std::string& sheet) : m_sheet(sheet) {
        // SHEETPAL_LOCK_HOLDER supplies the helper program's path.
        const std::string program = SHEETPAL_LOCK_HOLDER;
#ifdef _WIN32
        // The quotes keep paths that contain spaces as single arguments. command.data() is passed
        // because CreateProcessA may write to its command line.
        std::string command = "\"" + program + "\" \"" + sheet + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        EXPECT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &info));
        // Only the process handle is needed, to end the helper later, so the thread handle is
        // closed at once.
        CloseHandle(info.hThread);
        m_process = info.hProcess;
#else
        // posix_spawn wants a null-terminated argv of non-const char pointers, hence the cast.
        const char* argv[] = {program.c_str(), sheet.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&m_process, program.c_str(), nullptr, nullptr,
                              const_cast<char**>(argv), environ),
                  0);
#endif
        // The helper says when it holds the lock; a helper that never does fails the test.
        for (int i = 0; i < 3000 && !std::filesystem::exists(sheet + ".held"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(std::filesystem::exists(sheet + ".held"));
    }
    // Removing the markers keeps a later Holder on the same sheet from seeing a stale .held or
    // .release file.
    ~Holder() {
        kill();
        std::filesystem::remove(m_sheet + ".held");
        std::filesystem::remove(m_sheet + ".release");
    }

    // Asks the helper to give the lock back and end.
    void release() {
        fixture::writeBytes(m_sheet + ".release", Bytes{1});
    }

    // Ends the helper at once, as a crash would, and waits until it has ended.
    void kill() {
#ifdef _WIN32
        // The wait makes sure the process has ended before the call returns, which the test of a
        // killed holder relies on.
        if (m_process != nullptr) {
            TerminateProcess(m_process, 9);
            WaitForSingleObject(m_process, INFINITE);
            CloseHandle(m_process);
            m_process = nullptr;
        }
#else
        // The process id is reset to 0, so the destructor's kill after an explicit kill does
        // nothing.
        if (m_process > 0) {
            ::kill(m_process, SIGKILL);
            int status = 0;
            waitpid(m_process, &status, 0);
            m_process = 0;
        }
#endif
    }

private:
    std::string m_sheet;
#ifdef _WIN32
    HANDLE m_process = nullptr;
#else
    pid_t m_process = 0;
#endif
};

TEST_F(TwoWritersEdit, ASheetAnotherSheetpalHoldsIsWaitedForThenRefusedAndTheBatchGoesOn) {
    const std::string other = m_folder.write("other.bmp", m_sheet);
    Holder holder(m_path);
    // A 200 ms wait makes the refusal arrive quickly; the message is the one for a Busy sheet.
    m_state.Files.setLockWait(std::chrono::milliseconds(200));
    EXPECT_EQ(fixture::messageOf([&] { m_state.Files.lockSheet(m_path); }),
              m_path + " is being changed by another Sheetpal; try again");
    // m_path is refused and reported first while other is still edited, and m_path's bytes stay as
    // they were.
    EXPECT_EQ(edit({m_path, other}, swapOneTwo()),
              (std::vector<std::string>{
                  m_path + ": " + m_path + " is being changed by another Sheetpal; try again",
                  other + ": ok"}));
    EXPECT_EQ(fixture::readBytes(m_path), m_sheet);
    EXPECT_EQ(fixture::readBytes(other), fixture::withPalettesSwapped(m_sheet, 1, 2));

    // Given back while the edit waits, the sheet is edited.
    m_state.Files.setLockWait(sheet::FileLayer::kLockWait);
    holder.release();
    EXPECT_EQ(edit({m_path}, swapOneTwo()), std::vector<std::string>{m_path + ": ok"});
}

TEST_F(TwoWritersEdit, ABatchNeverWaitsForALockOutOfOrderWhileItHoldsOthers) {
    // Two sheets staged with the one of the higher key first, so that the second is out of order.
    std::string first = m_path;
    std::string second = m_folder.write("other.bmp", m_sheet);
    // The swap ensures first has the higher lock key, so taking second's lock after first's is out
    // of order.
    if (m_files.lockKey(first) < m_files.lockKey(second)) {
        std::swap(first, second);
    }
    std::vector<sheet::FileEvent> log;
    m_files.recordTo(&log);
    std::vector<std::string> heard;
    const sheet::FileLayer::CommitReport done = [&](const std::string& path,
                                                    const sheet::SheetError* error) {
        heard.push_back(error == nullptr ? path : path + " failed");
    };
    const Bytes mine = fixture::withPalettesSwapped(m_sheet, 1, 2);
    const auto stage = [&](const std::string& path) {
        // path is copied into the staged callable because the parameter it came from is gone
        // before the batch runs it.
        return [&, path] { m_files.stageFile(path, mine.data(), mine.size()); };
    };
    // This counts FolderFlush events in the log; one flush for both files shows they were
    // committed together.
    const auto folderFlushes = [&] {
        return std::count_if(log.begin(), log.end(), [](const sheet::FileEvent& e) {
            return e.kind == sheet::FileEvent::Kind::FolderFlush;
        });
    };

    // Free, it is taken at once and both are committed together.
    {
        sheet::StagedBatch batch(m_files, sheet::StagedBatch::Policy::EachFileAlone, done);
        batch.add(first, stage(first));
        batch.add(second, stage(second));
        // Nothing is reported before finish, and the reports then come in the order the files were
        // added.
        EXPECT_TRUE(heard.empty());
        batch.finish();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{first, second}));
    EXPECT_EQ(folderFlushes(), 1);

    // Held by another Sheetpal, it is waited for only once the first sheet is in place and its
    // lock given back.
    heard.clear();
    fixture::writeBytes(first, m_sheet);
    fixture::writeBytes(second, m_sheet);
    Holder holder(second);
    m_files.setLockWait(std::chrono::milliseconds(200));
    sheet::StagedBatch batch(m_files, sheet::StagedBatch::Policy::EachFileAlone, done);
    batch.add(first, stage(first));
    // Before waiting for second's held lock, the batch commits first and gives back its lock. Only
    // then does it wait and throw Busy, so it never holds one lock while waiting for another out
    // of order.
    EXPECT_EQ(kindOf([&] { batch.add(second, stage(second)); }), Kind::Busy);
    EXPECT_EQ(heard, std::vector<std::string>{first});
    EXPECT_EQ(fixture::readBytes(first), mine);
    EXPECT_FALSE(m_files.holdsLock(m_files.lockKey(first)));
    EXPECT_EQ(fixture::readBytes(second), m_sheet);
}

TEST_F(TwoWritersEdit, AHolderThatIsKilledFreesTheSheetAtOnce) {
    Holder holder(m_path);
    holder.kill();
    // A zero wait means only a lock that is already free can be taken, and the killed helper's
    // lock is.
    m_files.setLockWait(std::chrono::milliseconds(0));
    EXPECT_TRUE(m_files.lockSheet(m_path).held());
}

TEST_F(TwoWritersEdit, ASheetThisProcessHoldsIsTakenAgainAtOnceUnderAnyOfItsNames) {
    sheet::FileLayer& files = m_state.Files;
    files.setLockWait(std::chrono::milliseconds(0));
    const sheet::SheetLock first = files.lockSheet(m_path);
    // The "/./" is another name for the same file, and it must produce the same lock key.
    const std::string sameSheet = m_folder.path() + "/./hero.bmp";
    EXPECT_EQ(files.lockKey(sameSheet), first.key());
    {
        // A lock this process already holds is taken again at once, and releasing the inner one
        // leaves first's hold in place.
        const sheet::SheetLock again = files.lockSheet(sameSheet);
        EXPECT_TRUE(again.held());
    }
    // Still held by `first`: a batch naming the sheet twice edits it twice.
    EXPECT_TRUE(files.holdsLock(first.key()));
    // The sheet is edited twice and swapping palettes 1 and 2 twice restores them, which is why
    // the file ends as m_sheet.
    EXPECT_EQ(edit({m_path, sameSheet}, swapOneTwo()),
              (std::vector<std::string>{m_path + ": ok", sameSheet + ": ok"}));
    EXPECT_EQ(fixture::readBytes(m_path), m_sheet);
}

}  // namespace
