#include "sheet/files/file_layer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "sheet/files/file_refusals.h"
#include "sheet/files/temporary_name.h"
#include "sheet/sheet_error.h"

namespace sheet {

std::string temporaryFileName(const std::string& target, unsigned long processId, unsigned serial) {
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::string name = FileLayer::kTempPrefix;
    name.append(baseName(target)).append(".").append(std::to_string(processId));
    name.append("-").append(std::to_string(ticks % 1000000007ULL));
    name.append("-").append(std::to_string(serial)).append(FileLayer::kTempSuffix);
    return name;
}

void refuseNotAFile(const std::string& path, NotAFile kind) {
    const char* what = "not a plain file";
    switch (kind) {
        case NotAFile::NamedPipe:
            what = "a named pipe";
            break;
        case NotAFile::CharacterDevice:
            what = "a device";
            break;
        case NotAFile::BlockDevice:
            what = "a disk device";
            break;
        case NotAFile::Socket:
            what = "a socket";
            break;
        case NotAFile::DeviceName:
            what = "the name of a device";
            break;
        case NotAFile::Other:
            break;
    }
    throw SheetError(path + " is " + what +
                     ", not a file: only files are read and written; name a file instead (to "
                     "use what a pipe or a device gives, copy it into a file first)");
}

void refuseNotWritable(const std::string& path, const WriteBlock& block) {
    throw SheetError(SheetError::Kind::NotWritable, path,
                     path + ": cannot be written: " + block.reason + "; " + block.wayOut);
}

void refuseChangedMeanwhile(const std::string& path) {
    throw SheetError(SheetError::Kind::ChangedMeanwhile, path,
                     path +
                         " was changed by another program while this edit was being written; "
                         "nothing was written");
}

void refuseBusy(const std::string& path) {
    throw SheetError(SheetError::Kind::Busy, path,
                     path + " is being changed by another Sheetpal; try again");
}

std::string shellArgument(const std::string& path) {
#ifdef _WIN32
    const char* plainPunctuation = "_-+=.,/:@%\\";
#else
    const char* plainPunctuation = "_-+=.,/:@%";
#endif
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               (c != '\0' && std::strchr(plainPunctuation, c) != nullptr);
    });
    if (plain) {
        return path;
    }
#ifdef _WIN32
    return "\"" + path + "\"";
#else
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
#endif
}

std::string nativePath(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::string joinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) {
        return nativePath(relative);
    }
    std::string rel = relative;
    while (!rel.empty() && isSeparator(rel.front())) {
        rel.erase(rel.begin());
    }
    if (isSeparator(folder.back())) {
        return nativePath(folder + rel);
    }
    return nativePath(folder + "/" + rel);
}

std::string baseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && isSeparator(trimmed.back())) {
        trimmed.pop_back();
    }
    auto slash = std::string::npos;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (isSeparator(trimmed[i])) {
            slash = i;
        }
    }
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string foldedCase(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

void FileLayer::failStep(std::uint64_t k, int error) {
    m_failAt = k == 0 ? 0 : m_steps + k;
    m_failError = error;
}

bool FileLayer::stepFails() {
    ++m_steps;
    if (m_failAt != 0 && m_steps == m_failAt) {
        m_failAt = 0;
        errno = m_failError;
        return true;
    }
    return false;
}

void FileLayer::record(FileEvent::Kind kind, const std::string& path, const std::string& newPath,
                       std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    if (m_log == nullptr) {
        return;
    }
    FileEvent event{kind, path, newPath, offset, {}};
    if (data != nullptr) {
        event.bytes.assign(data, data + size);
    }
    m_log->push_back(std::move(event));
}

bool FileLayer::isStaged(const std::string& path) const {
    for (const StagedFile& staged : m_staged) {
        if (staged.path == path) {
            return true;
        }
    }
    return false;
}

FileLayer::~FileLayer() {
    for (StagedFile& staged : m_staged) {
        discard(staged);
    }
    for (auto& [key, held] : m_locks) {
        unlock(held.handle);
    }
}

std::size_t FileLayer::readFile(const std::string& path, OpenMode mode, std::uint8_t* buffer,
                                std::size_t limit, std::uint64_t* fileSize,
                                FileIdentity* identity) {
    if (identity == nullptr) {
        return readOnce(path, mode, buffer, limit, fileSize, nullptr);
    }
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const std::optional<FileIdentity> before = identityAt(path);
        FileIdentity opened;
        const std::size_t read = readOnce(path, mode, buffer, limit, fileSize, &opened);
        if (m_afterRead) {
            m_afterRead(path);
        }
        const std::optional<FileIdentity> after = identityAt(path);
        if (before && after && *before == opened && opened == *after) {
            *identity = opened;
            return read;
        }
    }
    refuseChangedMeanwhile(path);
}

void FileLayer::requireWritable(const std::string& path) const {
    if (const auto block = whyNotWritable(path)) {
        refuseNotWritable(path, *block);
    }
}

void FileLayer::acceptOpened(const std::string& path, OpenMode mode, std::uint64_t size,
                             std::uint64_t* fileSize) const {
    if (mode == OpenMode::ReadWrite) {
        requireWritable(path);
    }
    if (fileSize != nullptr) {
        *fileSize = size;
    }
}

void FileLayer::replaceChecked(StagedFile& staged) {
    if (m_beforeReplace) {
        m_beforeReplace(staged.path);
    }
    // Another program may still save between this look and the rename; the window is the few
    // instructions between them rather than the whole edit.
    if (staged.expected) {
        const std::optional<FileIdentity> now = identityAt(staged.target);
        if (!now || *now != *staged.expected) {
            discard(staged);
            refuseChangedMeanwhile(staged.path);
        }
    }
    renameStaged(staged);
}

std::size_t FileLayer::stagingBudget() {
    // Room for what else the program holds open: the standard streams, the file being read,
    // the folder being flushed, and a window's own files.
    constexpr std::size_t kReservedHandles = 16;
    constexpr std::size_t kHandlesPerStagedFile = 2;
    const std::size_t limit = openFilesLimit();
    const std::size_t reserved = std::max(kReservedHandles, limit / 4);
    const std::size_t room = limit > reserved ? (limit - reserved) / kHandlesPerStagedFile : 0;
    return std::clamp<std::size_t>(room, 1, kMaxStaged);
}

std::string FileLayer::lockKey(const std::string& path) const {
    // 64-bit FNV-1a: short, spread evenly, and the same in every Sheetpal process.
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    constexpr int kHexDigits = 16;
    constexpr int kBitsPerDigit = 4;
    std::uint64_t hash = kOffsetBasis;
    for (const char c : resolvedFullPath(path)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
    std::string key(kHexDigits, '0');
    for (int i = kHexDigits - 1; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = "0123456789abcdef"[hash & 0xFU];
        hash >>= kBitsPerDigit;
    }
    return key;
}

SheetLock FileLayer::lockSheet(const std::string& path) {
    // How long a wait for another process sleeps between tries.
    constexpr std::chrono::milliseconds kLockPoll{10};
    const auto deadline = std::chrono::steady_clock::now() + m_lockWait;
    SheetLock lock = lockSheetIfFree(path);
    while (!lock.held()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            refuseBusy(path);
        }
        std::this_thread::sleep_for(kLockPoll);
        lock = lockSheetIfFree(path);
    }
    return lock;
}

SheetLock FileLayer::lockSheetIfFree(const std::string& path) {
    const std::string key = lockKey(path);
    if (const auto held = m_locks.find(key); held != m_locks.end()) {
        ++held->second.count;
        return SheetLock(this, key);
    }
    OpenFile handle;
    if (!tryLock(key, path, handle)) {
        return SheetLock();
    }
    m_locks.emplace(key, HeldLock{std::move(handle), 1});
    return SheetLock(this, key);
}

void FileLayer::releaseLock(const std::string& key) {
    const auto held = m_locks.find(key);
    if (held == m_locks.end() || --held->second.count > 0) {
        return;
    }
    unlock(held->second.handle);
    m_locks.erase(held);
}

void SheetLock::release() {
    if (m_files != nullptr) {
        std::exchange(m_files, nullptr)->releaseLock(m_key);
    }
}

void FileLayer::writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size,
                                bool flushFolderNow, const FileIdentity* expected) {
    stageFile(path, data, size, expected);
    std::optional<SheetError> failure;
    commitStaged(
        [&](const std::string&, const SheetError* error) {
            if (error != nullptr && !failure) {
                failure = *error;
            }
        },
        flushFolderNow);
    if (failure) {
        throw *failure;
    }
}

void FileLayer::commitStaged(const CommitReport& done, bool flushFoldersNow) {
    std::vector<StagedFile> batch = std::move(m_staged);
    m_staged.clear();
    startWriteback(batch);
    // Every file is flushed before any is renamed, so that no new name can reach the disk ahead
    // of the bytes it names.
    std::vector<bool> flushed(batch.size(), false);
    // The folders this commit flushes itself, each with the first file renamed into it.
    std::vector<std::pair<std::string, std::string>> ownFolders;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            flushStaged(batch[i]);
            flushed[i] = true;
        } catch (const SheetError& e) {
            done(batch[i].path, &e);
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!flushed[i]) {
            continue;
        }
        try {
            replaceChecked(batch[i]);
        } catch (const SheetError& e) {
            done(batch[i].path, &e);
            continue;
        }
        const std::string folder = folderOfTarget(batch[i]);
        auto& folders = flushFoldersNow ? ownFolders : m_pendingFolders;
        bool known = false;
        for (const auto& entry : folders) {
            known = known || entry.first == folder;
        }
        if (!known) {
            folders.emplace_back(folder, batch[i].path);
        }
        done(batch[i].path, nullptr);
    }
    flushFolders(ownFolders);
}

void FileLayer::flushPendingFolders() {
    // Taken first, so that a failing flush leaves nothing behind for a later command.
    const auto pending = std::move(m_pendingFolders);
    m_pendingFolders.clear();
    flushFolders(pending);
}

void FileLayer::flushFolders(const std::vector<std::pair<std::string, std::string>>& folders) {
    std::optional<SheetError> failure;
    for (const auto& [folder, path] : folders) {
        try {
            flushFolder(folder, path);
        } catch (const SheetError& e) {
            if (!failure) {
                failure = e;
            }
        }
    }
    if (failure) {
        throw *failure;
    }
}

}  // namespace sheet
