#include "bench/plain_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace bench {

namespace {

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

long plainRead(const std::string& path, bool writable, std::uint8_t* buffer, std::size_t limit) {
    const int fd = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    std::size_t total = 0;
    while (total < limit) {
        const ssize_t n = read(fd, buffer + total, limit - total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return -1;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) {
        return -1;
    }
    return static_cast<long>(total);
}

bool plainDurableWrite(const std::string& folder, const std::string& path, const std::uint8_t* data,
                       std::size_t size) {
    const std::string temp = path + ".plain-tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    if (!writeAll(fd, data, size) || fsync(fd) != 0) {
        close(fd);
        return false;
    }
    if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        return false;
    }
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return false;
    }
    const bool flushed = fsync(dir) == 0;
    return close(dir) == 0 && flushed;
}

bool plainWrite(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, data, size);
    return close(fd) == 0 && written;
}

}  // namespace bench
