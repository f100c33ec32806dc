#pragma once

#include <cstdint>

// The spread's own random numbers: xoshiro256** seeded by splitmix64, and uniform and roughly
// normal numbers built from them with plain arithmetic, so that a seed gives the same sequence
// with every compiler and standard library.
namespace sheet {

class SpreadRandom {
public:
    explicit SpreadRandom(std::uint64_t seed) {
        for (std::uint64_t& word : m_state) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [0, 1), 53 bits.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform in 0 to count - 1.
    int below(int count) {
        return static_cast<int>(uniform() * static_cast<double>(count)) % count;
    }
    // Mean 0, deviation 1, near enough to normal: the sum of four uniforms, scaled.
    double normal() {
        constexpr double kScale = 1.7320508075688772;  // sqrt(12 / 4)
        return (uniform() + uniform() + uniform() + uniform() - 2.0) * kScale;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_state[4]{};
};

}  // namespace sheet
