#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace sheet {

// A buffer of a fixed size whose bytes start all zero, allocated on its first use. Its memory
// comes zeroed from the allocator (fresh pages from the system for a buffer this large), so
// neither the allocation nor a zero fill is paid by a command that never touches it, and the
// first use writes no byte twice.
class LazyBuffer {
public:
    explicit LazyBuffer(std::size_t size) : m_size(size) {}

    std::uint8_t* data() { return bytes(); }
    std::uint8_t* begin() { return bytes(); }
    std::uint8_t* end() { return bytes() + m_size; }
    std::uint8_t& operator[](std::size_t i) { return bytes()[i]; }
    // Reading an unused buffer allocates it too: its bytes are all zero either way.
    const std::uint8_t* data() const { return bytes(); }
    const std::uint8_t* begin() const { return bytes(); }
    const std::uint8_t* end() const { return bytes() + m_size; }
    const std::uint8_t& operator[](std::size_t i) const { return bytes()[i]; }
    std::size_t size() const { return m_size; }

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };

    std::uint8_t* bytes() const {
        if (!m_bytes) {
            m_bytes.reset(static_cast<std::uint8_t*>(std::calloc(m_size, 1)));
            if (!m_bytes) {
                throw std::bad_alloc();
            }
        }
        return m_bytes.get();
    }

    std::size_t m_size;
    mutable std::unique_ptr<std::uint8_t, Free> m_bytes;
};

}  // namespace sheet
