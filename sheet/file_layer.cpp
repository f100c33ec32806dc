#include "file_layer.h"

#include <cerrno>

namespace sheet {

namespace {

// Windows takes a backslash as a separator as well.
bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) {
        return relative;
    }
    std::string rel = relative;
    while (!rel.empty() && isSeparator(rel.front())) {
        rel.erase(rel.begin());
    }
    if (isSeparator(folder.back())) {
        return folder + rel;
    }
    return folder + "/" + rel;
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

void FileLayer::flushPendingFolders() {
    // Taken first, so that a failing flush leaves nothing behind for a later command.
    const auto pending = std::move(m_pendingFolders);
    m_pendingFolders.clear();
    for (const auto& [folder, path] : pending) {
        flushFolder(folder, path);
    }
}

}  // namespace sheet
