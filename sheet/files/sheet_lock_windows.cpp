// The sheet locks on Windows: a named mutex of the user's session for each sheet, which the
// system hands on as abandoned when the process that held it ends however it ends.
#include <cwctype>

#include "sheet/files/file_layer.h"
#include "sheet/files/file_refusals.h"
#include "sheet/files/windows_paths.h"
#include "sheet/files/windows_steps.h"
#include "sheet/sheet_error.h"

namespace sheet {

std::optional<FileIdentity> FileLayer::identityAt(const std::string& path) const {
    // Attributes only, with every kind of sharing, so that the look never stands in another
    // program's way; a link is followed to its target, as a write follows it.
    const OpenFile file =
        owned(CreateFileW(apiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FileIdentity identity;
    if (!file.isOpen() || !identityOfHandle(handleOf(file), identity)) {
        return std::nullopt;
    }
    return identity;
}

std::string FileLayer::resolvedFullPath(const std::string& path) const {
    std::string target;
    try {
        target = resolveTarget(path);
    } catch (const SheetError&) {
        target = path;
    }
    const std::wstring api = apiPath(target);
    std::wstring full(GetFullPathNameW(api.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length =
        full.empty()
            ? 0
            : GetFullPathNameW(api.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) {
        full = api;
    } else {
        full.resize(length);
    }
    // Windows compares names without regard to case, and either slash separates them.
    for (wchar_t& c : full) {
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return withoutLongPrefix(full);
}

bool FileLayer::tryLock(const std::string& key, const std::string& path, OpenFile& handle) {
    // Local\ keeps the mutex to the user's own session.
    const std::wstring name = utf16("Local\\sheetpal-" + key);
    OpenFile mutex = owned(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex.isOpen()) {
        fail(path, "cannot take its turn among Sheetpal's processes", lastError());
    }
    switch (WaitForSingleObject(handleOf(mutex), 0)) {
        case WAIT_OBJECT_0:
        // The process that held it ended without giving it back: it is this one's now.
        case WAIT_ABANDONED:
            handle = std::move(mutex);
            return true;
        case WAIT_TIMEOUT:
            return false;
        default:
            fail(path, "cannot take its turn among Sheetpal's processes", lastError());
    }
}

void FileLayer::unlock(OpenFile& handle) {
    if (handle.isOpen()) {
        ReleaseMutex(handleOf(handle));
    }
    handle.close();
}

std::size_t openFilesLimit() {
    // Windows sets no small limit on a process's handles; this leaves every batch its most.
    constexpr std::size_t kWindowsHandles = 8192;
    return kWindowsHandles;
}

}  // namespace sheet
