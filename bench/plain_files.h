#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file steps of the baselines, written plainly with the system calls and nothing else: what
// any program that reads a file and replaces it durably has to do at the least.
namespace bench {

// Opens `path` (read and write when `writable`), reads up to `limit` bytes into `buffer` and
// closes it. Returns the number of bytes read, or -1 with errno set.
long plainRead(const std::string& path, bool writable, std::uint8_t* buffer, std::size_t limit);

// Writes `size` bytes to a temporary file beside `path`, flushes it, renames it over `path` and
// flushes the folder. Returns false with errno set when a step fails.
bool plainDurableWrite(const std::string& folder, const std::string& path, const std::uint8_t* data,
                       std::size_t size);

// Writes `size` bytes to `path` without flushing (for setting files up).
bool plainWrite(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace bench
