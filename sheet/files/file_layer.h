#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sheet/files/file_identity.h"
#include "sheet/files/sheet_lock.h"

namespace sheet {

class SheetError;

// How a file is opened for reading: alone, or with the right to write it as well.
enum class OpenMode { ReadOnly, ReadWrite };

// One step that changes what the disk holds, as the file layer takes it; the crash tests replay
// a command's record of them.
struct FileEvent {
    enum class Kind { Create, Write, Flush, Rename, FolderFlush, Remove };
    Kind kind;
    // The file or folder the step works on.
    std::string path;
    // The name a rename gives the file.
    std::string newPath;
    // Where a write starts and what it writes.
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// A file the platform holds open (a descriptor, or a HANDLE on Windows), closed when it goes.
// A close whose failure counts takes the handle with release() and checks it itself.
class OpenFile {
public:
    static constexpr std::intptr_t kClosed = -1;

    OpenFile() = default;
    explicit OpenFile(std::intptr_t handle) : m_handle(handle) {}
    OpenFile(OpenFile&& other) noexcept : m_handle(other.release()) {}
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = other.release();
        }
        return *this;
    }
    ~OpenFile() { close(); }

    std::intptr_t get() const { return m_handle; }
    bool isOpen() const;
    std::intptr_t release() { return std::exchange(m_handle, kClosed); }
    // Closes the file now, when it is open, ignoring any error: it is being given up.
    void close();

private:
    std::intptr_t m_handle = kClosed;
};

// Why a file cannot be changed in place, and what the user can do about it.
struct WriteBlock {
    // "no one may write it", "its folder release cannot be written", ...
    std::string reason;
    // "make it writable with chmod u+w hero.bmp", ...
    std::string wayOut;
};

struct FolderEntry {
    std::string name;
    bool isRegularFile = false;
};

// Where every write and every read an edit makes goes, and the release export's look at its
// folders. Every step is checked as it returns; a failure throws SheetError naming the file, the
// step and the system's reason.
class FileLayer {
public:
    // Opens the existing file at `path` in `mode`, reads up to
    // `limit` bytes into `buffer`, closes it and returns the number of bytes read. The file's
    // whole length goes to `fileSize` when it is given. Only a file is read: a named pipe, a
    // device or a socket is refused before anything is read from it, and the open never waits
    // (a pipe is opened without blocking, if at all). In ReadWrite mode a file that
    // whyNotWritable() finds cannot be written is refused with its reason and way out.
    // With `identity` the file's identity as read goes there: it is taken by path before the
    // open, and of the open file and by path again after the read; when they differ another
    // program changed the file meanwhile, and it is read again, kReadAttempts times in all,
    // before SheetError ChangedMeanwhile is thrown.
    std::size_t readFile(const std::string& path, OpenMode mode, std::uint8_t* buffer,
                         std::size_t limit, std::uint64_t* fileSize = nullptr,
                         FileIdentity* identity = nullptr);
    static constexpr int kReadAttempts = 3;

    // Replaces `path` (or creates it) with exactly `size` bytes so that it is always either its
    // old bytes or its whole new bytes: a temporary file beside it is written, flushed, given
    // the old file's mode and owner, renamed over it, and the folder is flushed. A symbolic
    // link is kept and its target replaced. A failure removes the temporary file.
    // With `flushFolderNow` false the folder flush waits for flushPendingFolders(), so that a
    // batch of files in one folder costs one folder flush: each file is still flushed before it
    // is renamed into place, so after a crash it is its old bytes or its whole new bytes either
    // way; the folder flush is what makes its new name last.
    // With `expected` (the identity readFile() gave), the file is looked at again right before
    // the rename: when it is no longer that file as read, another program saved it meanwhile,
    // and SheetError ChangedMeanwhile is thrown with nothing written.
    void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size,
                         bool flushFolderNow = true, const FileIdentity* expected = nullptr);

    // Flushes each folder that writeFileSafely() or commitStaged() left unflushed, once. Every
    // folder is tried; the first failure is thrown afterwards.
    void flushPendingFolders();

    // Safe writes of many files at once. stageFile() checks `path` as writeFileSafely() does and
    // writes its new bytes to a temporary file beside it, which stays open; a failure removes
    // it and throws, leaving the files staged before it staged. commitStaged() then starts the
    // writeback of every staged file together, flushes each, renames each into place and
    // flushes each folder once (or leaves the folders to flushPendingFolders()). Every file
    // keeps writeFileSafely()'s promise: after a crash it is its old bytes or its whole new
    // bytes. `done` hears of each file right after its rename, or with the error that stopped
    // it; one file's failure never stops the others. A folder flush that fails is thrown after
    // every file was heard of.
    // With `expected`, the file is checked before its rename as writeFileSafely() checks it.
    using CommitReport = std::function<void(const std::string& path, const SheetError* error)>;
    void stageFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                   const FileIdentity* expected = nullptr);
    void commitStaged(const CommitReport& done, bool flushFoldersNow = true);
    std::size_t stagedCount() const { return m_staged.size(); }
    // Whether a file staged and not yet committed was staged under `path`.
    bool isStaged(const std::string& path) const;
    // How many files a StagedBatch stages at most before it commits them, whatever the limit
    // of open files allows.
    static constexpr std::size_t kMaxStaged = 256;
    // How many files a StagedBatch may stage at once: each holds two handles (its temporary
    // file and its lock), and the rest of the program keeps room of its own, out of the
    // process's limit of open files; at most kMaxStaged, at least one.
    static std::size_t stagingBudget();

    // Takes this process's turn at the sheet at `path`: waits while another Sheetpal process
    // holds it, for up to lockWait(), then throws SheetError Busy. A sheet this layer already
    // holds is taken again at once (a batch may name a sheet twice). The lock is no lock of
    // the sheet's own file, which each edit replaces, but one kept for it in a folder of the
    // user's (or, on Windows, a named mutex), chosen by lockKey().
    SheetLock lockSheet(const std::string& path);
    // Takes the sheet's turn as lockSheet() does when it is free now (or this layer holds it),
    // and gives an empty lock at once, without waiting, when another process holds it.
    SheetLock lockSheetIfFree(const std::string& path);
    // The key of the sheet's lock: a hash of its full path with symbolic links followed (on
    // Windows without regard to case), so that every name of one sheet has one lock.
    std::string lockKey(const std::string& path) const;
    // Whether this layer holds the lock of `key`.
    bool holdsLock(const std::string& key) const { return m_locks.count(key) != 0; }
    static constexpr std::chrono::milliseconds kLockWait{5000};
    std::chrono::milliseconds lockWait() const { return m_lockWait; }
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

    // For tests: `hook` runs with the file's path after a staged file is flushed and right
    // before it is checked and renamed into place, so that another program may save it there.
    using PathHook = std::function<void(const std::string& path)>;
    void beforeReplace(PathHook hook) { m_beforeReplace = std::move(hook); }
    // For tests: `hook` runs with the file's path after its bytes were read and the file closed
    // (Windows lets no other program replace a file while it is open for reading), and before its
    // identity is taken again by path.
    void afterRead(PathHook hook) { m_afterRead = std::move(hook); }

    FileLayer() = default;
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;
    // Removes the temporary files of a batch that was never committed.
    ~FileLayer();

    // Why the file at `path` cannot be replaced by a new one (as an edit replaces it), with the
    // way out; nothing when it can be, or when it is no file at all (a read says what it is).
    // A file with no write permission for anyone (on Windows, the Read-only attribute) cannot be
    // whoever runs the program, a privileged process too. A file that does not exist yet can
    // be written when its folder can. For a window to tell at load that edits will be refused;
    // a read for writing and a safe write refuse with the same words.
    std::optional<WriteBlock> whyNotWritable(const std::string& path) const;

    // The entries of `folder` other than "." and "..", in the order the system returns them.
    std::vector<FolderEntry> listFolder(const std::string& folder);

    // Whether `path` names an existing folder.
    bool isFolder(const std::string& path) const;

    // The process's current folder, in the form nativePath() gives.
    std::string currentFolder() const;

    // Makes the k-th step from now (1-based) fail with system error `error`; 0 turns it off.
    void failStep(std::uint64_t k, int error);
    // Steps taken since the layer was made.
    std::uint64_t stepsTaken() const { return m_steps; }

    // Appends every step that changes the disk to `log` from now on; nullptr stops it. Off, it
    // costs one test of a pointer per step.
    void recordTo(std::vector<FileEvent>* log) { m_log = log; }

    // Marks the start of temporary file names; they never end in ".bmp".
    static constexpr const char* kTempPrefix = ".";
    static constexpr const char* kTempSuffix = ".sheetpal-tmp";

private:
    // A file whose new bytes wait in an open temporary file for their rename.
    struct StagedFile {
        std::string path;
        std::string target;
        std::string temp;
        OpenFile handle;
        // What the target must still be when it is replaced, when that is checked.
        std::optional<FileIdentity> expected;
    };
    struct HeldLock {
        OpenFile handle;
        unsigned count = 0;
    };
    friend class SheetLock;

    // One read of readFile(); the open file's identity goes to `opened` after the read.
    std::size_t readOnce(const std::string& path, OpenMode mode, std::uint8_t* buffer,
                         std::size_t limit, std::uint64_t* fileSize, FileIdentity* opened);
    // Throws SheetError NotWritable with whyNotWritable()'s reason and way out when the file at
    // `path` cannot be replaced.
    void requireWritable(const std::string& path) const;
    // The last check of a file readOnce() has open, before its bytes are read: in ReadWrite mode
    // one that cannot be written is refused; its length `size` goes to `fileSize` when given.
    void acceptOpened(const std::string& path, OpenMode mode, std::uint64_t size,
                      std::uint64_t* fileSize) const;
    // The identity of the file `path` names, links followed; nothing when there is none.
    std::optional<FileIdentity> identityAt(const std::string& path) const;
    // Renames a flushed staged file into place once its target is still what it expected.
    void replaceChecked(StagedFile& staged);
    // The full path of `path` with links followed, as lockKey() hashes it.
    std::string resolvedFullPath(const std::string& path) const;
    // Takes the lock of `key` for the sheet at `path` without waiting; false when another
    // process holds it.
    bool tryLock(const std::string& key, const std::string& path, OpenFile& handle);
    // Gives back a lock tryLock() took.
    static void unlock(OpenFile& handle);
    void releaseLock(const std::string& key);

    // The steps of a commit, each taken by the platform's own system calls.
    void startWriteback(const std::vector<StagedFile>& batch);
    void flushStaged(StagedFile& staged);
    void renameStaged(StagedFile& staged);
    std::string folderOfTarget(const StagedFile& staged) const;
    // Closes and removes a staged file's temporary file; abandon() then throws `what`.
    void discard(StagedFile& staged);
    [[noreturn]] void abandon(StagedFile& staged, const std::string& what, int error);
    // Counts a step and says whether it is the one told to fail (errno is then set).
    bool stepFails();
    // Adds a step to the record, when one is kept.
    void record(FileEvent::Kind kind, const std::string& path, const std::string& newPath = {},
                std::uint64_t offset = 0, const std::uint8_t* data = nullptr, std::size_t size = 0);
    // Flushes each folder of (folder, file written in it); the first failure is thrown after all
    // were tried.
    void flushFolders(const std::vector<std::pair<std::string, std::string>>& folders);
    // Flushes `folder`; a failure names `path`, the file written in it.
    void flushFolder(const std::string& folder, const std::string& path);

    std::uint64_t m_steps = 0;
    std::uint64_t m_failAt = 0;
    int m_failError = 0;
    std::vector<FileEvent>* m_log = nullptr;
    // Numbers the temporary files this layer makes.
    unsigned m_tempSerial = 0;
    // Folders still to flush, each with the first file written in it.
    std::vector<std::pair<std::string, std::string>> m_pendingFolders;
    std::vector<StagedFile> m_staged;
    std::map<std::string, HeldLock> m_locks;
    std::chrono::milliseconds m_lockWait = kLockWait;
    PathHook m_beforeReplace;
    PathHook m_afterRead;
};

// Whether `c` separates the components of a path: '/', and on Windows '\\' as well.
inline bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// `path` as one argument of a command typed in the platform's shell: as it is when it holds no
// character a shell treats specially, else quoted.
std::string shellArgument(const std::string& path);

// `path` as a person reads and types it on this platform: on Windows every '/' a '\\', as the
// system writes paths there; elsewhere unchanged. Paths take this form where they enter the
// program (the command line's path arguments, the window's file names, the current folder), and
// joinPath() keeps it, so that every message names a path in one style. Only what is shown
// changes: the system's calls take either separator on Windows.
std::string nativePath(std::string path);

// Joins a folder and a relative part with exactly one separator between them, in the form
// nativePath() gives, whatever separators the two were written with.
std::string joinPath(const std::string& folder, const std::string& relative);

// The last component of a path.
std::string baseName(const std::string& path);

// `name` with its ASCII capitals made small, for names compared without regard to case as the
// platforms the files come from compare them; other bytes stay as they are.
std::string foldedCase(std::string name);

}  // namespace sheet
