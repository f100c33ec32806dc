// The file layer's steps on Windows, each taken with the Windows API.
#include "sheet/files/file_layer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwchar>

#include "sheet/files/file_refusals.h"
#include "sheet/files/temporary_name.h"
#include "sheet/files/windows_paths.h"
#include "sheet/files/windows_steps.h"
#include "sheet/sheet_error.h"

namespace sheet {

namespace {

// The temporary file's path beside the target.
std::string temporaryName(const std::string& target, unsigned serial) {
    const std::string name =
        temporaryFileName(target, static_cast<unsigned long>(GetCurrentProcessId()), serial);
    if (target.find_first_of("/\\") == std::string::npos) {
        return name;
    }
    const std::string folder = folderOf(target);
    return isSeparator(folder.back()) ? folder + name : joinPath(folder, name);
}

// Whether another program holds `path` open in a way that keeps it from being replaced: a
// handle that does not share deletion, which a rename over the file needs.
bool heldByAnotherProgram(const std::string& path) {
    const OpenFile file =
        owned(CreateFileW(apiPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !file.isOpen() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Refuses an open handle that is no file on a disk: a pipe, a console or another device.
void requireDiskFile(const std::string& path, HANDLE handle) {
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK:
            return;
        case FILE_TYPE_PIPE:
            refuseNotAFile(path, NotAFile::NamedPipe);
        case FILE_TYPE_CHAR:
            refuseNotAFile(path, NotAFile::CharacterDevice);
        default:
            refuseNotAFile(path, NotAFile::Other);
    }
}

// Why the folder or file at `path` refuses `access`, as a WriteBlock about `what` ("it", "its
// folder ..."); nothing when it grants it or fails for another reason.
std::optional<WriteBlock> accessBlock(const std::string& path, DWORD access, DWORD flags,
                                      const std::string& what, const std::string& wayOut) {
    const OpenFile opened = owned(CreateFileW(
        apiPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, flags, nullptr));
    if (opened.isOpen()) {
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_WRITE_PROTECT) {
        return WriteBlock{"it is on a write-protected disk",
                          "copy it to a disk that can be written and work on the copy"};
    }
    if (error == ERROR_ACCESS_DENIED) {
        return WriteBlock{what, wayOut};
    }
    return std::nullopt;
}

// The most bytes one ReadFile or WriteFile call is asked for.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

}  // namespace

bool OpenFile::isOpen() const {
    return m_handle != kClosed && m_handle != 0;
}

void OpenFile::close() {
    if (isOpen()) {
        CloseHandle(reinterpret_cast<HANDLE>(release()));
    }
}

std::size_t FileLayer::readOnce(const std::string& path, OpenMode mode, std::uint8_t* buffer,
                                std::size_t limit, std::uint64_t* fileSize, FileIdentity* opened) {
    const bool writable = mode == OpenMode::ReadWrite;
    const char* openWhat =
        writable ? "cannot open for reading and writing" : "cannot open for reading";
    // Refused by name, so that a device is not even opened.
    if (namesDevice(path)) {
        refuseNotAFile(path, NotAFile::DeviceName);
    }
    if (stepFails()) {
        fail(path, openWhat, posixReason(errno));
    }
    // Other programs may read the sheet meanwhile, and may replace it as on POSIX systems
    // (deletion shared); the open is short, for one read. Backup semantics let a folder open,
    // so that it is reported as a folder.
    OpenFile file = owned(CreateFileW(
        apiPath(path).c_str(), GENERIC_READ | (writable ? GENERIC_WRITE : 0),
        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.isOpen()) {
        const Reason reason = lastError();
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (reason.windows == ERROR_ACCESS_DENIED && attributesOf(path, data) &&
            isFolderAttribute(data.dwFileAttributes)) {
            fail(path, openWhat, posixReason(EISDIR));
        }
        if (writable &&
            (reason.windows == ERROR_ACCESS_DENIED || reason.windows == ERROR_WRITE_PROTECT)) {
            requireWritable(path);
        }
        fail(path, openWhat, reason);
    }
    const HANDLE handle = handleOf(file);
    // A pipe or a device that got past its name is refused before any read, which could wait.
    requireDiskFile(path, handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (stepFails()) {
        fail(path, "cannot find its length", posixReason(errno));
    }
    if (!GetFileInformationByHandle(handle, &info)) {
        fail(path, "cannot find its length", lastError());
    }
    if (isFolderAttribute(info.dwFileAttributes)) {
        fail(path, "cannot read", posixReason(EISDIR));
    }
    // Where the system lets a read-only file open for writing all the same (an administrator on
    // some file systems, Wine for root), it is refused as it is elsewhere, and so is a file whose
    // folder cannot take the new file.
    acceptOpened(path, mode,
                 (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                 fileSize);
    std::size_t total = 0;
    while (total < limit) {
        if (stepFails()) {
            fail(path, "cannot read", posixReason(errno));
        }
        DWORD n = 0;
        const auto chunk = static_cast<DWORD>(std::min(limit - total, kMaxTransfer));
        if (!ReadFile(handle, buffer + total, chunk, &n, nullptr)) {
            fail(path, "cannot read", lastError());
        }
        if (n == 0) {
            break;
        }
        total += n;
    }
    if (opened != nullptr) {
        if (!identityOfHandle(handle, *opened)) {
            fail(path, "cannot find its length", lastError());
        }
    }
    Reason reason;
    if (closeFails(reinterpret_cast<HANDLE>(file.release()), stepFails(), reason)) {
        fail(path, "cannot close", reason);
    }
    return total;
}

void FileLayer::stageFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                          const FileIdentity* expected) {
    if (namesDevice(path)) {
        refuseNotAFile(path, NotAFile::DeviceName);
    }
    const std::string target = resolveTarget(path);
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool replacing = attributesOf(target, old);
    if (replacing && isFolderAttribute(old.dwFileAttributes)) {
        fail(path, "cannot replace it", posixReason(EISDIR));
    }
    if (replacing && (old.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        refuseNotAFile(path, NotAFile::CharacterDevice);
    }
    // A rename may replace a read-only file; the attribute is refused here as a file without
    // write permission is on POSIX systems.
    requireWritable(path);
    // Checked before anything is written, so that nothing is left to undo.
    if (replacing && heldByAnotherProgram(target)) {
        fail(path, "cannot replace the file", Reason{true, 0, ERROR_SHARING_VIOLATION});
    }

    std::string temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    Reason createReason;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temporaryName(target, m_tempSerial++);
        if (stepFails()) {
            createReason = posixReason(errno);
            break;
        }
        // Hidden while it is written, besides its leading dot; the sheet's own attributes
        // replace that before the rename.
        handle = CreateFileW(apiPath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            createReason = lastError();
            if (createReason.windows != ERROR_FILE_EXISTS &&
                createReason.windows != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        fail(path, "cannot create a temporary file in its folder", createReason);
    }
    StagedFile staged{path, target, temp, owned(handle), std::nullopt};
    if (expected != nullptr) {
        staged.expected = *expected;
    }
    record(FileEvent::Kind::Create, temp);

    // Removes the temporary file and reports the failed step.
    auto abandonWith = [&](const std::string& what, const Reason& reason) {
        discard(staged);
        fail(path, what, reason);
    };

    std::size_t written = 0;
    while (written < size) {
        if (stepFails()) {
            abandonWith("cannot write", posixReason(errno));
        }
        DWORD n = 0;
        const auto chunk = static_cast<DWORD>(std::min(size - written, kMaxTransfer));
        if (!WriteFile(handle, data + written, chunk, &n, nullptr)) {
            abandonWith("cannot write", lastError());
        }
        if (n == 0) {
            abandonWith("cannot write", posixReason(EIO));
        }
        record(FileEvent::Kind::Write, temp, {}, written, data + written, n);
        written += n;
    }

    // The old sheet's attributes (archive, hidden, system, ...), or plain ones for a new file;
    // this also clears the temporary file's hidden mark.
    FILE_BASIC_INFO basic{};
    const DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    basic.FileAttributes = replacing && (old.dwFileAttributes & kept) != 0
                               ? (old.dwFileAttributes & kept)
                               : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)) {
        abandonWith("cannot give the new file the old one's attributes", lastError());
    }

    m_staged.push_back(std::move(staged));
}

void FileLayer::discard(StagedFile& staged) {
    staged.handle.close();
    DeleteFileW(apiPath(staged.temp).c_str());
    record(FileEvent::Kind::Remove, staged.temp);
}

void FileLayer::abandon(StagedFile& staged, const std::string& what, int error) {
    discard(staged);
    fail(staged.path, what, posixReason(error));
}

// FlushFileBuffers waits for each file in turn; Windows has no call that only starts the
// writing of many files, so the batch's flushes follow one another.
void FileLayer::startWriteback(const std::vector<StagedFile>& /*batch*/) {}

void FileLayer::flushStaged(StagedFile& staged) {
    if (stepFails()) {
        abandon(staged, "cannot flush to disk", errno);
    }
    if (!FlushFileBuffers(handleOf(staged.handle))) {
        const Reason reason = lastError();
        discard(staged);
        fail(staged.path, "cannot flush to disk", reason);
    }
    record(FileEvent::Kind::Flush, staged.temp);
    Reason closeReason;
    const bool closeFailed =
        closeFails(reinterpret_cast<HANDLE>(staged.handle.release()), stepFails(), closeReason);
    if (closeFailed) {
        discard(staged);
        fail(staged.path, "cannot close", closeReason);
    }
}

void FileLayer::renameStaged(StagedFile& staged) {
    // MoveFileExW rather than ReplaceFileW: with MOVEFILE_REPLACE_EXISTING it is one rename of
    // the file system, so the sheet is at every moment its old or its whole new bytes, and
    // MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk. ReplaceFileW would keep
    // the old file's security descriptor, but it works in several steps and, when one fails
    // (ERROR_UNABLE_TO_MOVE_REPLACEMENT), can leave no file under the sheet's name. The new file
    // gets its folder's inherited permissions, as any new file there does, and the attributes
    // are copied above.
    if (stepFails()) {
        abandon(staged, "cannot replace the file", errno);
    }
    if (!MoveFileExW(apiPath(staged.temp).c_str(), apiPath(staged.target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const Reason reason = lastError();
        discard(staged);
        fail(staged.path, "cannot replace the file", reason);
    }
    record(FileEvent::Kind::Rename, staged.temp, staged.target);
}

std::string FileLayer::folderOfTarget(const StagedFile& staged) const {
    return folderOf(staged.target);
}

void FileLayer::flushFolder(const std::string& folder, const std::string& path) {
    if (stepFails()) {
        fail(path, "cannot flush its folder to disk", posixReason(errno));
    }
    const OpenFile dir =
        owned(CreateFileW(apiPath(folder).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!dir.isOpen()) {
        fail(path, "cannot flush its folder to disk", lastError());
    }
    // The rename was written through already; flushing the folder's handle writes out what
    // else the file system holds for it where the system allows it (not every file system
    // flushes a folder opened for reading, and that refusal is not a failure).
    if (!FlushFileBuffers(handleOf(dir))) {
        const Reason reason = lastError();
        if (reason.windows != ERROR_ACCESS_DENIED && reason.windows != ERROR_INVALID_FUNCTION &&
            reason.windows != ERROR_INVALID_HANDLE) {
            fail(path, "cannot flush its folder to disk", reason);
        }
    }
    record(FileEvent::Kind::FolderFlush, folder);
}

std::vector<FolderEntry> FileLayer::listFolder(const std::string& folder) {
    if (stepFails()) {
        fail(folder, "cannot list the folder", posixReason(errno));
    }
    const std::string pattern =
        !folder.empty() && isSeparator(folder.back()) ? folder + "*" : folder + "\\*";
    WIN32_FIND_DATAW found{};
    const FolderSearch search{FindFirstFileExW(apiPath(pattern).c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr,
                                               FIND_FIRST_EX_LARGE_FETCH)};
    std::vector<FolderEntry> entries;
    if (search.handle == INVALID_HANDLE_VALUE) {
        const Reason reason = lastError();
        // A folder with no entries at all (a drive's root can be one) has nothing to find.
        if (reason.windows == ERROR_FILE_NOT_FOUND && isFolder(folder)) {
            return entries;
        }
        fail(folder, "cannot list the folder", reason);
    }
    // A regular file is anything but a folder, a device or a link of any kind.
    const DWORD notRegular =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    do {
        if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) {
            continue;
        }
        entries.push_back({utf8(found.cFileName, std::wcslen(found.cFileName)),
                           (found.dwFileAttributes & notRegular) == 0});
    } while (FindNextFileW(search.handle, &found));
    const Reason reason = lastError();
    if (reason.windows != ERROR_NO_MORE_FILES) {
        fail(folder, "cannot list the folder", reason);
    }
    return entries;
}

std::optional<WriteBlock> FileLayer::whyNotWritable(const std::string& path) const {
    if (namesDevice(path)) {
        return std::nullopt;
    }
    std::string target;
    try {
        target = resolveTarget(path);
    } catch (const SheetError&) {
        return std::nullopt;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (attributesOf(target, data)) {
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
            return std::nullopt;
        }
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return WriteBlock{"it has the Read-only attribute",
                              "untick Read-only in the file's Properties (or run attrib -r " +
                                  shellArgument(path) + ")"};
        }
        if (auto block = accessBlock(target, FILE_WRITE_DATA, 0, "you may not write it",
                                     "allow yourself to write it on the Security tab of the "
                                     "file's Properties, or edit a copy")) {
            return block;
        }
    } else if (const DWORD error = GetLastError();
               error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        return std::nullopt;
    }
    // The new file is written beside the old one and renamed over it.
    const std::string folder = folderOf(target);
    return accessBlock(folder, FILE_ADD_FILE, FILE_FLAG_BACKUP_SEMANTICS,
                       "its folder " + folder +
                           " cannot be written, and the new file is written there before it "
                           "takes the old one's place",
                       "allow yourself to write in it on the Security tab of the folder's "
                       "Properties, or work in a folder you can write");
}

bool FileLayer::isFolder(const std::string& path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return attributesOf(path, data) && isFolderAttribute(data.dwFileAttributes);
}

std::string FileLayer::currentFolder() const {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(needed, L'\0');
    const DWORD length = needed == 0 ? 0 : GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed) {
        fail(".", "cannot find the current folder", lastError());
    }
    buffer.resize(length);
    // With backslashes, as the system gives it and as joinPath() keeps it.
    return withoutLongPrefix(buffer);
}

}  // namespace sheet
