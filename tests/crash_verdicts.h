#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/crash_model.h"
#include "tests/crash_states.h"

// The verdict on each checked name in each state of one crash point, counted in the report,
// with the first findings of each rule told in words.
namespace crash {

class CrashVerdicts {
public:
    // A name may hold its version before the run or after any command up to `allowedUpTo`, and
    // must hold the one after command `required` (-1: none is required); `where` tells the
    // crash point in words.
    CrashVerdicts(CrashStates& states, std::size_t allowedUpTo, int required, std::string where,
                  Report& report);

    void check(const CrashState& state);

private:
    // The version mask of name n pointing to `value` in `state`.
    std::uint64_t matchOf(std::size_t n, int value, const CrashState& state);
    // Whether no temporary name holds a whole version of name n, in the worst state that
    // differs from this one only in temporary names: none of their own steps reached the disk.
    bool noCopyLeft(std::size_t n, const std::vector<std::uint32_t>& chosen);
    // Whether inode `id` holds a whole version of name n that had bytes in every choice of its
    // unflushed blocks (the durable bytes and all of them written are the two tried).
    bool isCopy(std::size_t n, int id);
    // Keeps the finding on name n with the state told in words, unless the report holds enough
    // of its rule.
    void keep(Finding finding, const CrashState& state, std::size_t n);

    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

    CrashStates& m_states;
    std::size_t m_allowedUpTo;
    int m_required;
    std::string m_where;
    Report& m_report;
    std::vector<std::uint64_t> m_match;
    std::map<std::tuple<std::size_t, int, std::size_t>, std::uint64_t> m_matchWithData;
    std::vector<signed char> m_copy;
};

}  // namespace crash
