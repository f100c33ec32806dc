#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using fixture::messageOf;

#ifndef _WIN32
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}
#endif

TEST(JoinPath, PutsExactlyOneSeparatorBetween) {
    using fixture::shownPath;
    EXPECT_EQ(sheet::joinPath("/home/mod", "raw demo/"), shownPath("/home/mod/raw demo/"));
    EXPECT_EQ(sheet::joinPath("/", "raw/"), shownPath("/raw/"));
    EXPECT_EQ(sheet::joinPath("/home/mod/", "/release/x.bmp"),
              shownPath("/home/mod/release/x.bmp"));
    EXPECT_EQ(sheet::baseName("/a/b/hero.bmp"), "hero.bmp");
    EXPECT_EQ(sheet::baseName("hero.bmp"), "hero.bmp");
}

#ifndef _WIN32
// Off Windows a backslash is a character of a name like any other: a path is shown, and joined,
// as it was given.
TEST(NativePath, LeavesAPathAsGivenOffWindows) {
    EXPECT_EQ(sheet::nativePath("/home/me/mod/release/hero_P8.bmp"),
              "/home/me/mod/release/hero_P8.bmp");
    EXPECT_EQ(sheet::nativePath("raw demo/a\\b.bmp"), "raw demo/a\\b.bmp");
    EXPECT_EQ(sheet::joinPath("/home/me/a\\b", "release/x.bmp"), "/home/me/a\\b/release/x.bmp");
}
#endif

class FileLayer : public testing::Test {
protected:
    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    sheet::FileLayer m_files;
};

TEST_F(FileLayer, ReadsUpToTheLimitAndReportsTheCount) {
    fixture::writeBytes(m_path, Bytes(5000, 0x5A));
    Bytes buffer(8000, 0);
    EXPECT_EQ(m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), 1078), 1078u);
    EXPECT_EQ(m_files.readFile(m_path, sheet::OpenMode::ReadWrite, buffer.data(), 8000), 5000u);
    EXPECT_EQ(buffer[4999], 0x5A);
    EXPECT_EQ(buffer[5000], 0);
}

TEST_F(FileLayer, FailuresNameTheFileTheStepAndTheReason) {
    Bytes buffer(16);
    EXPECT_EQ(
        messageOf([&] { m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), 16); }),
        m_path + ": cannot open for reading: No such file or directory");
    EXPECT_EQ(messageOf([&] {
                  m_files.readFile(m_folder.path(), sheet::OpenMode::ReadOnly, buffer.data(), 16);
              }),
              m_folder.path() + ": cannot read: Is a directory");
    EXPECT_EQ(messageOf([&] { m_files.listFolder(m_folder.file("raw")); }),
              m_folder.file("raw") + ": cannot list the folder: No such file or directory");
    const std::string nowhere = m_folder.file("missing/out.bmp");
    EXPECT_EQ(
        messageOf([&] { m_files.writeFileSafely(nowhere, buffer.data(), 16); }),
        nowhere + ": cannot create a temporary file in its folder: No such file or directory");
}

// A file whose length cannot be found is reported, not taken as empty.
TEST_F(FileLayer, AFailedLengthLookupIsReported) {
    fixture::writeBytes(m_path, Bytes(5000, 0x5A));
    Bytes buffer(8000, 0);
    std::uint64_t length = 77;
    m_files.failStep(2, EIO);
    EXPECT_EQ(messageOf([&] {
                  m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), 8000, &length);
              }),
              m_path + ": cannot find its length: " + std::strerror(EIO));
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(buffer[0], 0);
}

// The record of a safe write names each step that changes the disk, in the order taken, with
// the bytes of every write; reads are left out.
TEST_F(FileLayer, RecordsTheStepsThatChangeTheDisk) {
    fixture::writeBytes(m_path, Bytes(100, 1));
    std::vector<sheet::FileEvent> log;
    m_files.recordTo(&log);
    Bytes buffer(16);
    m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size());
    const Bytes next(3000, 7);
    m_files.writeFileSafely(m_path, next.data(), next.size());
    m_files.recordTo(nullptr);
    m_files.writeFileSafely(m_path, next.data(), next.size());

    using Kind = sheet::FileEvent::Kind;
    ASSERT_EQ(log.size(), 5u);
    const std::string temp = log[0].path;
    EXPECT_EQ(log[0].kind, Kind::Create);
    EXPECT_EQ(temp.rfind(m_folder.file(".hero.bmp."), 0), 0u) << temp;
    EXPECT_EQ(log[1].kind, Kind::Write);
    EXPECT_EQ(log[1].path, temp);
    EXPECT_EQ(log[1].offset, 0u);
    EXPECT_EQ(log[1].bytes, next);
    EXPECT_EQ(log[2].kind, Kind::Flush);
    EXPECT_EQ(log[2].path, temp);
    EXPECT_EQ(log[3].kind, Kind::Rename);
    EXPECT_EQ(log[3].path, temp);
    EXPECT_EQ(log[3].newPath, m_path);
    EXPECT_EQ(log[4].kind, Kind::FolderFlush);
    EXPECT_EQ(log[4].path, m_folder.path());
}

// POSIX permissions and symbolic links; the Windows attributes have a suite of their own.
#ifndef _WIN32
TEST_F(FileLayer, ASafeWriteKeepsPermissionsAndLeavesNothingBehind) {
    fixture::writeBytes(m_path, Bytes(100, 1));
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    const Bytes next(126006, 7);
    m_files.writeFileSafely(m_path, next.data(), next.size());
    EXPECT_EQ(fixture::readBytes(m_path), next);
    EXPECT_EQ(modeOf(m_path), 0640u);
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

TEST_F(FileLayer, ANewFileGetsTheUsualPermissions) {
    const mode_t mask = umask(022);
    const Bytes next(10, 7);
    m_files.writeFileSafely(m_path, next.data(), next.size());
    umask(mask);
    EXPECT_EQ(modeOf(m_path), 0644u);
}

TEST_F(FileLayer, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.file("art")));
    const std::string target = m_folder.file("art/real.bmp");
    fixture::writeBytes(target, Bytes(10, 1));
    ASSERT_EQ(symlink("art/real.bmp", m_path.c_str()), 0);
    const Bytes next(20, 9);
    m_files.writeFileSafely(m_path, next.data(), next.size());
    struct stat st {};
    ASSERT_EQ(lstat(m_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fixture::readBytes(target), next);
    EXPECT_EQ(m_folder.entries("art"), std::vector<std::string>{"real.bmp"});
}

// A file with no write permission for anyone is read-only whoever runs the program: a privileged
// process, which the system lets write it, is refused too. The query, the read for writing and the
// safe write say the same, with the way out; the file is left as it was.
TEST_F(FileLayer, AFileNoOneMayWriteIsRefusedForEveryoneWithTheWayOut) {
    const Bytes old(126006, 3);
    for (const mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(mode);
        fixture::writeBytes(m_path, old);
        ASSERT_EQ(chmod(m_path.c_str(), mode), 0);
        const std::string refusal =
            m_path + ": cannot be written: no one may write it; make it writable with chmod u+w " +
            m_path;
        const auto block = m_files.whyNotWritable(m_path);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(block->reason, "no one may write it");
        EXPECT_EQ(block->wayOut, "make it writable with chmod u+w " + m_path);
        Bytes buffer(126006, 0);
        try {
            m_files.readFile(m_path, sheet::OpenMode::ReadWrite, buffer.data(), buffer.size());
            ADD_FAILURE() << "read for writing";
        } catch (const sheet::SheetError& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
            EXPECT_EQ(e.kind(), sheet::SheetError::Kind::NotWritable);
            EXPECT_EQ(e.path(), m_path);
        }
        const Bytes next(126006, 4);
        EXPECT_EQ(messageOf([&] { m_files.writeFileSafely(m_path, next.data(), next.size()); }),
                  refusal);
        // Reading it alone is allowed.
        EXPECT_EQ(m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), 10), 10u);
        EXPECT_EQ(modeOf(m_path), mode);
        ASSERT_EQ(chmod(m_path.c_str(), 0644), 0);
        EXPECT_EQ(fixture::readBytes(m_path), old);
        EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
    }
}

// A write bit for anyone is enough for the query (the system then decides for the user), and a
// name with a character a shell treats specially is quoted in the way out.
TEST_F(FileLayer, TheQueryTellsWritableFilesAndQuotesTheWayOut) {
    fixture::writeBytes(m_path, Bytes(10, 1));
    for (const mode_t mode : {0644, 0200, 0020, 0002}) {
        ASSERT_EQ(chmod(m_path.c_str(), mode), 0);
        if (mode == 0644 || geteuid() == 0) {
            EXPECT_EQ(m_files.whyNotWritable(m_path), std::nullopt) << mode;
        }
    }
    EXPECT_EQ(m_files.whyNotWritable(m_folder.file("new.bmp")), std::nullopt);
    EXPECT_EQ(m_files.whyNotWritable(m_folder.path()), std::nullopt);
    const std::string odd = m_folder.write("it's mine.bmp", Bytes(10, 1));
    ASSERT_EQ(chmod(odd.c_str(), 0444), 0);
    const auto block = m_files.whyNotWritable(odd);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->wayOut,
              "make it writable with chmod u+w '" + m_folder.path() + "/it'\\''s mine.bmp'");
}

// A folder that cannot be written cannot take the new file of a safe write. A privileged
// process may write in any folder, so this is seen only without privileges.
TEST_F(FileLayer, ASheetInAFolderThatCannotBeWrittenIsRefusedWithTheWayOut) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "a privileged process writes in any folder; permissions_check.py runs "
                        "this case as an unprivileged user";
    }
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.file("locked")));
    const std::string path = m_folder.write("locked/hero.bmp", Bytes(10, 1));
    ASSERT_EQ(chmod(m_folder.file("locked").c_str(), 0555), 0);
    const std::string refusal = path + ": cannot be written: its folder " +
                                m_folder.file("locked") +
                                " cannot be written, and the new file is written there before it "
                                "takes the old one's place; make the folder writable with chmod "
                                "u+w " +
                                m_folder.file("locked") + ", or work in a folder you can write";
    Bytes buffer(10, 0);
    EXPECT_EQ(messageOf([&] {
                  m_files.readFile(path, sheet::OpenMode::ReadWrite, buffer.data(), buffer.size());
              }),
              refusal);
    EXPECT_EQ(messageOf([&] { m_files.writeFileSafely(path, buffer.data(), buffer.size()); }),
              refusal);
    ASSERT_EQ(chmod(m_folder.file("locked").c_str(), 0755), 0);
}
#endif

// A safe write takes these steps in order: create, write, flush, close, rename, folder flush.
struct WriteFault {
    const char* name;
    std::uint64_t step;
    int error;
    const char* what;
    bool replaced;  // the folder flush fails after the new bytes are in place

    friend void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }
};

class SafeWriteFault : public FileLayer, public testing::WithParamInterface<WriteFault> {};

TEST_P(SafeWriteFault, LeavesTheOldBytesOrTheWholeNewOnes) {
    const Bytes old(126006, 3);
    const Bytes next(126006, 4);
    fixture::writeBytes(m_path, old);
    m_files.failStep(GetParam().step, GetParam().error);
    EXPECT_EQ(messageOf([&] { m_files.writeFileSafely(m_path, next.data(), next.size()); }),
              m_path + ": " + GetParam().what + ": " + std::strerror(GetParam().error));
    EXPECT_EQ(fixture::readBytes(m_path), GetParam().replaced ? next : old);
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SafeWriteFault,
    testing::Values(WriteFault{"create", 1, EACCES, "cannot create a temporary file in its folder",
                               false},
                    WriteFault{"write", 2, ENOSPC, "cannot write", false},
                    WriteFault{"flush", 3, EIO, "cannot flush to disk", false},
                    WriteFault{"close", 4, EIO, "cannot close", false},
                    WriteFault{"rename", 5, EXDEV, "cannot replace the file", false},
                    WriteFault{"folderFlush", 6, EIO, "cannot flush its folder to disk", true}),
    fixture::CaseName{});

// A batch of safe writes with the folder flush left for later: every file is in place at
// once, and the flush that follows is one step per folder, whose failure names the first file.
TEST_F(FileLayer, DeferredFolderFlushesRunOncePerFolder) {
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.file("release")));
    const std::string first = m_folder.file("release/hero_S1.bmp");
    const std::string second = m_folder.file("release/hero_P1.bmp");
    const Bytes next(2614, 6);
    m_files.writeFileSafely(first, next.data(), next.size(), false);
    m_files.writeFileSafely(second, next.data(), next.size(), false);
    m_files.writeFileSafely(m_path, next.data(), next.size(), false);
    EXPECT_EQ(fixture::readBytes(first), next);
    EXPECT_EQ(fixture::readBytes(second), next);
    EXPECT_EQ(fixture::readBytes(m_path), next);

    m_files.failStep(1, EIO);
    EXPECT_EQ(messageOf([&] { m_files.flushPendingFolders(); }),
              first + ": cannot flush its folder to disk: " + std::strerror(EIO));
    // The failed batch is done with: nothing is left to flush.
    const std::uint64_t before = m_files.stepsTaken();
    m_files.flushPendingFolders();
    EXPECT_EQ(m_files.stepsTaken(), before);

    m_files.writeFileSafely(first, next.data(), next.size(), false);
    m_files.writeFileSafely(second, next.data(), next.size(), false);
    m_files.writeFileSafely(m_path, next.data(), next.size(), false);
    const std::uint64_t written = m_files.stepsTaken();
    m_files.flushPendingFolders();
    EXPECT_EQ(m_files.stepsTaken(), written + 2);
}

// A batch: every temporary file is written first, then each is flushed, then each renamed, and
// each folder is flushed once; each file is heard of right after its own rename.
TEST_F(FileLayer, ABatchFlushesEveryFileBeforeRenamingAny) {
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.file("release")));
    const std::vector<std::string> paths = {m_path, m_folder.file("release/a.bmp"),
                                            m_folder.file("release/b.bmp")};
    for (const std::string& path : paths) {
        fixture::writeBytes(path, Bytes(10, 1));
    }
    std::vector<sheet::FileEvent> log;
    m_files.recordTo(&log);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Bytes next(5000, static_cast<std::uint8_t>(i + 2));
        m_files.stageFile(paths[i], next.data(), next.size());
    }
    EXPECT_EQ(fixture::readBytes(paths[2]), Bytes(10, 1)) << "nothing is in place before commit";
    std::vector<std::string> heard;
    m_files.commitStaged([&](const std::string& path, const sheet::SheetError* error) {
        EXPECT_EQ(error, nullptr);
        heard.push_back(path);
        EXPECT_EQ(fixture::readBytes(path),
                  Bytes(5000, static_cast<std::uint8_t>(heard.size() + 1)));
    });
    EXPECT_EQ(heard, paths);

    using Kind = sheet::FileEvent::Kind;
    std::vector<Kind> kinds;
    for (const auto& event : log) {
        kinds.push_back(event.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Create, Kind::Write, Kind::Create, Kind::Write,
                                        Kind::Create, Kind::Write, Kind::Flush, Kind::Flush,
                                        Kind::Flush, Kind::Rename, Kind::Rename, Kind::Rename,
                                        Kind::FolderFlush, Kind::FolderFlush}));
    EXPECT_EQ(log[12].path, m_folder.path());
    EXPECT_EQ(log[13].path, m_folder.file("release"));
    EXPECT_EQ(m_folder.entries("release"), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

// One file of a batch that fails does not stop the others, and leaves no temporary file.
TEST_F(FileLayer, AFailureInABatchStopsOnlyThatFile) {
    const std::vector<std::string> paths = {m_folder.file("a.bmp"), m_folder.file("b.bmp"),
                                            m_folder.file("c.bmp")};
    const Bytes old(10, 1);
    const Bytes next(5000, 2);
    for (const std::string& path : paths) {
        fixture::writeBytes(path, old);
        m_files.stageFile(path, next.data(), next.size());
    }
    // Each file is flushed and closed in turn, so the third step is the second file's flush.
    m_files.failStep(3, EIO);
    std::vector<std::string> failed;
    std::vector<std::string> done;
    m_files.commitStaged([&](const std::string& path, const sheet::SheetError* error) {
        (error != nullptr ? failed : done).push_back(path);
        if (error != nullptr) {
            EXPECT_EQ(std::string(error->what()),
                      path + ": cannot flush to disk: " + std::strerror(EIO));
        }
    });
    EXPECT_EQ(failed, std::vector<std::string>{paths[1]});
    EXPECT_EQ(done, (std::vector<std::string>{paths[0], paths[2]}));
    EXPECT_EQ(fixture::readBytes(paths[0]), next);
    EXPECT_EQ(fixture::readBytes(paths[1]), old);
    EXPECT_EQ(fixture::readBytes(paths[2]), next);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

// A batch left uncommitted, as when a command stops on an error, leaves no temporary file.
TEST(FileLayerBatch, AnUncommittedBatchIsRemoved) {
    fixture::TempFolder folder;
    const Bytes next(5000, 2);
    {
        sheet::FileLayer files;
        files.stageFile(folder.file("a.bmp"), next.data(), next.size());
        files.stageFile(folder.file("b.bmp"), next.data(), next.size());
        EXPECT_EQ(files.stagedCount(), 2u);
        EXPECT_EQ(folder.entries().size(), 2u);
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileLayer, ListsEntriesAndTellsFilesFromFolders) {
    fixture::writeBytes(m_path, Bytes(1, 0));
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.file("sub.bmp")));
    auto entries = m_files.listFolder(m_folder.path());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "hero.bmp");
    EXPECT_TRUE(entries[0].isRegularFile);
    EXPECT_EQ(entries[1].name, "sub.bmp");
    EXPECT_FALSE(entries[1].isRegularFile);
}

}  // namespace
