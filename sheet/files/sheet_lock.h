#pragma once

#include <string>
#include <utility>

namespace sheet {

class FileLayer;

// This process's turn at one sheet, from FileLayer::lockSheet() until it goes. Other Sheetpal
// processes that ask for the same sheet wait meanwhile; the system drops the lock with the
// process, so a crash never leaves a sheet locked. An empty lock holds nothing.
class SheetLock {
public:
    SheetLock() = default;
    SheetLock(SheetLock&& other) noexcept
        : m_files(std::exchange(other.m_files, nullptr)), m_key(std::move(other.m_key)) {}
    SheetLock& operator=(SheetLock&& other) noexcept {
        if (this != &other) {
            release();
            m_files = std::exchange(other.m_files, nullptr);
            m_key = std::move(other.m_key);
        }
        return *this;
    }
    SheetLock(const SheetLock&) = delete;
    SheetLock& operator=(const SheetLock&) = delete;
    ~SheetLock() { release(); }

    bool held() const { return m_files != nullptr; }
    // The sheet's lock key: a hash of its resolved full path. Locks are taken in the order of
    // their keys when many are held at once.
    const std::string& key() const { return m_key; }
    // Gives the turn back now.
    void release();

private:
    friend class FileLayer;
    SheetLock(FileLayer* files, std::string key) : m_files(files), m_key(std::move(key)) {}

    FileLayer* m_files = nullptr;
    std::string m_key;
};

}  // namespace sheet
