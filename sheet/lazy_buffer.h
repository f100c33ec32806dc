#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sheet {

// A buffer of a fixed size whose bytes start all zero, allocated on its first use, so that a
// command that never touches it pays neither the allocation nor the zero fill.
class LazyBuffer {
public:
    explicit LazyBuffer(std::size_t size) : m_size(size) {}

    std::uint8_t* data() { return bytes().data(); }
    std::vector<std::uint8_t>::iterator begin() { return bytes().begin(); }
    std::vector<std::uint8_t>::iterator end() { return bytes().end(); }
    std::size_t size() const { return m_size; }
    // Whether the buffer has been used, and so holds memory.
    bool allocated() const { return !m_bytes.empty(); }

private:
    std::vector<std::uint8_t>& bytes() {
        if (m_bytes.empty()) {
            m_bytes.assign(m_size, 0);
        }
        return m_bytes;
    }

    std::size_t m_size;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace sheet
