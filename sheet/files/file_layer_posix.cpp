// The file layer's steps on POSIX systems.
#include "sheet/files/file_layer.h"
#include "sheet/files/file_refusals.h"
#include "sheet/files/temporary_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "sheet/sheet_error.h"

namespace sheet {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
    throw SheetError(path + ": " + what + ": " + reason(error));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// The temporary file's path beside the target.
std::string temporaryName(const std::string& target, unsigned serial) {
    const std::string name =
        temporaryFileName(target, static_cast<unsigned long>(getpid()), serial);
    const std::string folder = folderOf(target);
    return folder == "." && target.find('/') == std::string::npos ? name : joinPath(folder, name);
}

// Closes `fd` after a close step that `injected` says was made to fail, and returns the step's
// error, or 0. The descriptor is released either way, as close() releases it even when it
// reports an error.
int closeStep(int fd, bool injected) {
    const int injectedError = errno;
    if (close(fd) != 0) {
        return errno;
    }
    return injected ? injectedError : 0;
}

// Where a write to `path` must land: the final target of a symbolic link, else the path.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n < 0) {
            fail(path, "cannot follow the symbolic link", errno);
        }
        link.resize(static_cast<std::size_t>(n));
        current = (!link.empty() && link[0] == '/') ? link : joinPath(folderOf(current), link);
    }
    fail(path, "cannot follow the symbolic link", ELOOP);
}

// Refuses what `mode` shows is neither a file nor a folder.
void requireFileOrFolder(const std::string& path, mode_t mode) {
    if (S_ISREG(mode) || S_ISDIR(mode)) {
        return;
    }
    NotAFile kind = NotAFile::Other;
    if (S_ISFIFO(mode)) {
        kind = NotAFile::NamedPipe;
    } else if (S_ISCHR(mode)) {
        kind = NotAFile::CharacterDevice;
    } else if (S_ISBLK(mode)) {
        kind = NotAFile::BlockDevice;
    } else if (S_ISSOCK(mode)) {
        kind = NotAFile::Socket;
    }
    refuseNotAFile(path, kind);
}

FileIdentity identityOf(const struct stat& st) {
    constexpr std::int64_t kNsPerSecond = 1000000000;
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.fileNumber = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::uint64_t>(st.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond +
                          static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    identity.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNsPerSecond +
                         static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return identity;
}

int descriptorOf(const OpenFile& file) {
    return static_cast<int>(file.get());
}

// A folder being listed, closed when it goes.
struct FolderListing {
    explicit FolderListing(DIR* opened) : dir(opened) {}
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing() {
        if (dir != nullptr) {
            closedir(dir);
        }
    }

    DIR* const dir;
};

}  // namespace

bool OpenFile::isOpen() const {
    return m_handle >= 0;
}

void OpenFile::close() {
    if (isOpen()) {
        ::close(static_cast<int>(release()));
    }
}

std::optional<FileIdentity> FileLayer::identityAt(const std::string& path) const {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return identityOf(st);
}

std::size_t FileLayer::readOnce(const std::string& path, OpenMode mode, std::uint8_t* buffer,
                                std::size_t limit, std::uint64_t* fileSize, FileIdentity* opened) {
    const bool writable = mode == OpenMode::ReadWrite;
    // Looked at before the open, so that a pipe or a device is not even opened; the descriptor
    // is looked at again below, for a file that was swapped meanwhile.
    if (struct stat named{}; stat(path.c_str(), &named) == 0) {
        requireFileOrFolder(path, named.st_mode);
    }
    // Without blocking, so that the open of a named pipe with no writer returns at once.
    const int flags = (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    OpenFile file(stepFails() ? -1 : open(path.c_str(), flags));
    if (!file.isOpen()) {
        const int error = errno;
        // A file that cannot be read either gets the system's reason alone: making it
        // writable would not be enough.
        if (writable && (error == EACCES || error == EPERM || error == EROFS) &&
            faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0) {
            requireWritable(path);
        }
        fail(path, writable ? "cannot open for reading and writing" : "cannot open for reading",
             error);
    }
    const int fd = descriptorOf(file);
    struct stat st {};
    if (stepFails() || fstat(fd, &st) != 0) {
        fail(path, "cannot find its length", errno);
    }
    requireFileOrFolder(path, st.st_mode);
    if (S_ISDIR(st.st_mode)) {
        fail(path, "cannot read", EISDIR);
    }
    // A file's reads wait for the disk as usual.
    if (const int status = fcntl(fd, F_GETFL); status >= 0 && (status & O_NONBLOCK) != 0) {
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    // A privileged process may open for writing what no one may write; it is refused all the
    // same, as are files whose folder cannot take the new file.
    acceptOpened(path, mode, static_cast<std::uint64_t>(st.st_size), fileSize);
    std::size_t total = 0;
    while (total < limit) {
        const ssize_t n = stepFails() ? -1 : read(fd, buffer + total, limit - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, "cannot read", errno);
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    if (opened != nullptr) {
        if (fstat(fd, &st) != 0) {
            fail(path, "cannot find its length", errno);
        }
        *opened = identityOf(st);
    }
    if (const int error = closeStep(static_cast<int>(file.release()), stepFails()); error != 0) {
        fail(path, "cannot close", error);
    }
    return total;
}

void FileLayer::stageFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                          const FileIdentity* expected) {
    const std::string target = resolveTarget(path);
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        fail(path, "cannot replace it", EISDIR);
    }
    if (replacing) {
        requireFileOrFolder(path, old.st_mode);
    }
    // The rename needs only the folder's permission; the file's own must allow writing too.
    requireWritable(path);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = temporaryName(target, m_tempSerial++);
        fd = stepFails() ? -1 : open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        fail(path, "cannot create a temporary file in its folder", errno);
    }
    StagedFile staged{path, target, temp, OpenFile(fd), std::nullopt};
    if (expected != nullptr) {
        staged.expected = *expected;
    }
    record(FileEvent::Kind::Create, temp);

    if (replacing) {
        // Keeping the owner is allowed only to a privileged process; others keep their own. The
        // owner goes first, since a change of owner clears the set-user-ID and set-group-ID bits.
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            abandon(staged, "cannot give the new file the old one's owner", errno);
        }
        if (fchmod(fd, old.st_mode & 07777) != 0) {
            abandon(staged, "cannot give the new file the old one's permissions", errno);
        }
    }

    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = stepFails() ? -1 : write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            abandon(staged, "cannot write", errno);
        }
        if (n == 0) {
            abandon(staged, "cannot write", EIO);
        }
        record(FileEvent::Kind::Write, temp, {}, written, data + written,
               static_cast<std::size_t>(n));
        written += static_cast<std::size_t>(n);
    }
    m_staged.push_back(std::move(staged));
}

void FileLayer::discard(StagedFile& staged) {
    staged.handle.close();
    unlink(staged.temp.c_str());
    record(FileEvent::Kind::Remove, staged.temp);
}

void FileLayer::abandon(StagedFile& staged, const std::string& what, int error) {
    discard(staged);
    fail(staged.path, what, error);
}

void FileLayer::startWriteback(const std::vector<StagedFile>& batch) {
#ifdef __linux__
    // Asks the kernel to start writing every staged file now, so that the flushes that follow
    // wait for writes already under way together rather than one file after another. A file
    // alone gains nothing from it: its own flush starts its writeback.
    if (batch.size() < 2) {
        return;
    }
    for (const StagedFile& staged : batch) {
        sync_file_range(descriptorOf(staged.handle), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
}

void FileLayer::flushStaged(StagedFile& staged) {
    if (stepFails() || fsync(descriptorOf(staged.handle)) != 0) {
        abandon(staged, "cannot flush to disk", errno);
    }
    record(FileEvent::Kind::Flush, staged.temp);
    const int closeError = closeStep(static_cast<int>(staged.handle.release()), stepFails());
    if (closeError != 0) {
        abandon(staged, "cannot close", closeError);
    }
}

void FileLayer::renameStaged(StagedFile& staged) {
    if (stepFails() || rename(staged.temp.c_str(), staged.target.c_str()) != 0) {
        abandon(staged, "cannot replace the file", errno);
    }
    record(FileEvent::Kind::Rename, staged.temp, staged.target);
}

std::string FileLayer::folderOfTarget(const StagedFile& staged) const {
    return folderOf(staged.target);
}

void FileLayer::flushFolder(const std::string& folder, const std::string& path) {
    const OpenFile dir(stepFails() ? -1 : open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen() || fsync(descriptorOf(dir)) != 0) {
        fail(path, "cannot flush its folder to disk", errno);
    }
    record(FileEvent::Kind::FolderFlush, folder);
}

std::vector<FolderEntry> FileLayer::listFolder(const std::string& folder) {
    const FolderListing listing(stepFails() ? nullptr : opendir(folder.c_str()));
    DIR* dir = listing.dir;
    if (dir == nullptr) {
        fail(folder, "cannot list the folder", errno);
    }
    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat st {};
        const bool regular = fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        entries.push_back({name, regular});
        errno = 0;
    }
    if (errno != 0) {
        fail(folder, "cannot list the folder", errno);
    }
    return entries;
}

std::optional<WriteBlock> FileLayer::whyNotWritable(const std::string& path) const {
    std::string target;
    try {
        target = resolveTarget(path);
    } catch (const SheetError&) {
        return std::nullopt;
    }
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return std::nullopt;
        }
        const std::string makeWritable = "make it writable with chmod u+w " + shellArgument(path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return WriteBlock{"no one may write it", makeWritable};
        }
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EROFS) {
                return WriteBlock{"it is on a disk mounted read-only",
                                  "copy it to a disk that can be written and work on the copy"};
            }
            if (errno == EACCES && st.st_uid == geteuid()) {
                return WriteBlock{"you may not write it", makeWritable};
            }
            if (errno == EACCES) {
                return WriteBlock{"it belongs to another user, who has not let you write it",
                                  "ask its owner to make it writable for you, or edit a copy"};
            }
        }
    } else if (errno != ENOENT) {
        return std::nullopt;
    }
    // The new file is written beside the old one and renamed over it.
    const std::string folder = folderOf(target);
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
        return std::nullopt;
    }
    if (errno == EROFS) {
        return WriteBlock{"it is on a disk mounted read-only",
                          "copy it to a disk that can be written and work on the copy"};
    }
    if (errno == EACCES) {
        return WriteBlock{"its folder " + folder + " cannot be written, and the new file is " +
                              "written there before it takes the old one's place",
                          "make the folder writable with chmod u+w " + shellArgument(folder) +
                              ", or work in a folder you can write"};
    }
    return std::nullopt;
}

bool FileLayer::isFolder(const std::string& path) const {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileLayer::currentFolder() const {
    std::string buffer(PATH_MAX, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        fail(".", "cannot find the current folder", errno);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

}  // namespace sheet
