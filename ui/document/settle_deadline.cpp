/*
 * Works out how long the settle timer waits after each change seen.
 */
#include "ui/document/settle_deadline.h"

#include <algorithm>

namespace ui {

int SettleDeadline::changeSeen(std::int64_t nowMs) {
    if (!m_firstChangeMs) {
        m_firstChangeMs = nowMs;
    }
    // With 100 and 500: a first change at 0 waits 100 ms; a change at 450 waits min(550, 500) -
    // 450 = 50 ms.
    const std::int64_t due = std::min(nowMs + m_settleMs, *m_firstChangeMs + m_longestWaitMs);
    return static_cast<int>(std::max<std::int64_t>(0, due - nowMs));
}

}  // namespace ui
