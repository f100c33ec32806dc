// The steps the Windows file layer and its locks share.
#include "sheet/files/windows_steps.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "sheet/sheet_error.h"

namespace sheet {

namespace {

// The C library error whose wording says the same as a common Windows error, or 0.
int posixEquivalent(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        default:
            return 0;
    }
}

// The system's own sentence for `code`, in UTF-8, without its closing full stop.
std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
        0, nullptr);
    std::string message = length > 0 ? utf8(text, length) : std::string();
    if (text != nullptr) {
        LocalFree(text);
    }
    while (!message.empty() && std::strchr(" .\r\n", message.back()) != nullptr) {
        message.pop_back();
    }
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

}  // namespace

Reason posixReason(int error) {
    return {false, error, 0};
}

Reason lastError() {
    return {true, 0, GetLastError()};
}

std::string reasonText(const Reason& reason) {
    if (!reason.fromSystem) {
        return std::strerror(reason.posix);
    }
    if (reason.windows == ERROR_SHARING_VIOLATION || reason.windows == ERROR_LOCK_VIOLATION ||
        reason.windows == ERROR_USER_MAPPED_FILE) {
        return "another program is using it";
    }
    if (const int error = posixEquivalent(reason.windows); error != 0) {
        return std::strerror(error);
    }
    return systemMessage(reason.windows);
}

[[noreturn]] void fail(const std::string& path, const std::string& what, const Reason& reason) {
    throw SheetError(path + ": " + what + ": " + reasonText(reason));
}

HANDLE handleOf(const OpenFile& file) {
    return reinterpret_cast<HANDLE>(file.get());
}

OpenFile owned(HANDLE handle) {
    return OpenFile(reinterpret_cast<std::intptr_t>(handle));
}

// Closes `handle` after a close step that `injected` says was made to fail, and says whether
// the step failed, with its reason in `reason`. The handle is released either way.
bool closeFails(HANDLE handle, bool injected, Reason& reason) {
    const int injectedError = errno;
    if (!CloseHandle(handle)) {
        reason = lastError();
        return true;
    }
    if (injected) {
        reason = posixReason(injectedError);
        return true;
    }
    return false;
}

// What the system holds about an entry, without following a link; false when there is none.
bool attributesOf(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

bool isFolderAttribute(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where a write to `path` must land: the final target of a symbolic link or junction, else
// the path itself.
std::string resolveTarget(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributesOf(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const OpenFile link = owned(CreateFileW(
        apiPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.isOpen()) {
        fail(path, "cannot follow the symbolic link", lastError());
    }
    const HANDLE handle = handleOf(link);
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.assign(length + 1, L'\0');
        length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    const Reason reason = lastError();
    if (length == 0 || length >= final.size()) {
        fail(path, "cannot follow the symbolic link", reason);
    }
    final.resize(length);
    return withoutLongPrefix(final);
}

// Whether `path` names a device rather than a file: a last component that Windows keeps for a
// device whatever its folder and extension (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$,
// CONOUT$), or a path in the \\.\ device namespace other than a file on a drive. The \\?\ form
// takes names as they stand, so it names no device by name.
bool namesDevice(const std::string& path) {
    const auto separatorAt = [&](std::size_t i) { return i < path.size() && isSeparator(path[i]); };
    if (path.size() >= 4 && separatorAt(0) && separatorAt(1) && separatorAt(3)) {
        if (path[2] == '?') {
            return false;
        }
        if (path[2] == '.') {
            const bool driveFile = path.size() > 7 &&
                                   std::isalpha(static_cast<unsigned char>(path[4])) != 0 &&
                                   path[5] == ':' && separatorAt(6);
            return !driveFile;
        }
    }
    std::string stem = foldedCase(baseName(path));
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    static const char* const kDeviceNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* name : kDeviceNames) {
        if (stem == name) {
            return true;
        }
    }
    return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool identityOfHandle(HANDLE handle, FileIdentity& identity) {
    constexpr int kHighShift = 32;
    constexpr std::int64_t kNsPerTick = 100;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        return false;
    }
    identity.device = info.dwVolumeSerialNumber;
    identity.fileNumber =
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << kHighShift) | info.nFileIndexLow;
    identity.size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << kHighShift) | info.nFileSizeLow;
    identity.modifiedNs = static_cast<std::int64_t>(basic.LastWriteTime.QuadPart) * kNsPerTick;
    identity.changedNs = static_cast<std::int64_t>(basic.ChangeTime.QuadPart) * kNsPerTick;
    return true;
}

}  // namespace sheet
