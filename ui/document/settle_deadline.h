#pragma once

#include <cstdint>
#include <optional>

namespace ui {

// When a burst of changes to a watched file is reported: once the file has stayed quiet for the
// settle time, but never later than the longest wait after the first change of the burst, so that
// a file saved again and again still shows as it is. Times are milliseconds of any steady clock.
class SettleDeadline {
public:
    SettleDeadline(int settleMs, int longestWaitMs)
        : m_settleMs(settleMs), m_longestWaitMs(longestWaitMs) {}

    // A change seen at `nowMs`: how many milliseconds from now the burst is to be reported.
    int changeSeen(std::int64_t nowMs);
    // The burst was reported; the next change starts a new one.
    void reported() { m_firstChangeMs.reset(); }

private:
    int m_settleMs;
    int m_longestWaitMs;
    std::optional<std::int64_t> m_firstChangeMs;
};

}  // namespace ui
