// The sheet locks on POSIX systems: an flock() on a file of the user's own lock folder, which the
// system drops when the process ends however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "sheet/files/file_layer.h"
#include "sheet/files/file_refusals.h"
#include "sheet/sheet_error.h"

namespace sheet {

namespace {

[[noreturn]] void failLock(const std::string& path, const std::string& where, int error) {
    throw SheetError(path + ": cannot take its turn among Sheetpal's processes: " + where + ": " +
                     std::strerror(error));
}

// Makes `folder` when it is missing, for the user alone, and says whether it is a folder of the
// user's own and no link that no other user may write in, so that no one else can take or hold
// Sheetpal's locks; the error is left in errno when it is not.
bool ownFolder(const std::string& folder) {
    constexpr mode_t kOwnerOnly = 0700;
    if (mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

// The folder of the locks: $XDG_RUNTIME_DIR/sheetpal, else (or when that is not the user's own,
// as under another user's session) /tmp/sheetpal-<uid>. Both are the user's alone, and neither
// is the modder's own folder.
std::string lockFolder(const std::string& path) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = joinPath(runtime, "sheetpal");
        if (ownFolder(folder)) {
            return folder;
        }
    }
    std::string folder = "/tmp/sheetpal-" + std::to_string(geteuid());
    if (!ownFolder(folder)) {
        failLock(path, folder + " (a folder of yours that only you may write in)", errno);
    }
    return folder;
}

}  // namespace

std::string FileLayer::resolvedFullPath(const std::string& path) const {
    if (char* full = realpath(path.c_str(), nullptr); full != nullptr) {
        std::string resolved = full;
        std::free(full);
        return resolved;
    }
    // A file not made yet: its folder resolved, and its own name.
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (char* full = realpath(folder.c_str(), nullptr); full != nullptr) {
        std::string resolved = joinPath(full, baseName(path));
        std::free(full);
        return resolved;
    }
    return !path.empty() && path[0] == '/' ? path : joinPath(currentFolder(), path);
}

bool FileLayer::tryLock(const std::string& key, const std::string& path, OpenFile& handle) {
    const std::string file = joinPath(lockFolder(path), key + ".lock");
    // The lock file stays when the lock goes: removing it could let two processes lock two
    // different files of one name.
    constexpr mode_t kOwnerReadWrite = 0600;
    OpenFile opened(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerReadWrite));
    if (!opened.isOpen()) {
        failLock(path, file, errno);
    }
    while (flock(static_cast<int>(opened.get()), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return false;
        }
        if (errno != EINTR) {
            failLock(path, file, errno);
        }
    }
    handle = std::move(opened);
    return true;
}

void FileLayer::unlock(OpenFile& handle) {
    handle.close();
}

std::size_t openFilesLimit() {
    // Where the system sets no limit, or tells none, a limit as small as most systems set.
    constexpr std::size_t kCommonLimit = 1024;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kCommonLimit;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace sheet
