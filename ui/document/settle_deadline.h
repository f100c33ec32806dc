#pragma once

#include <cstdint>
#include <optional>

namespace ui {

// The times of a burst, in milliseconds: how long the file must stay quiet before the burst is
// reported, and how long after its first change it is reported at the latest.
struct SettleTimes {
    int settleMs = 0;
    int longestWaitMs = 0;
};

// When a burst of changes to a watched file is reported: once the file has stayed quiet for the
// settle time, but never later than the longest wait after the first change of the burst, so that
// a file saved again and again still shows as it is. Times are milliseconds of any steady clock.
class SettleDeadline {
public:
    explicit SettleDeadline(SettleTimes times)
        : m_settleMs(times.settleMs), m_longestWaitMs(times.longestWaitMs) {}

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
