#include "ui/outside_change_reload.h"

#include "sheet/sheet_error.h"
#include "ui/sheet_watcher.h"

namespace ui {

OutsideChangeReload::OutsideChangeReload(QObject& parent, sheet::WorkingState& state,
                                         HandlerRunner run, std::function<void()> reload)
    : QObject(&parent),
      m_state(state),
      m_run(std::move(run)),
      m_reload(std::move(reload)),
      m_watcher(new SheetWatcher(this)) {
    connect(m_watcher, &SheetWatcher::changed, this, [this] { checkOutsideChange(); });
}

void OutsideChangeReload::sheetLoaded() {
    try {
        m_known = readLoadedFile(m_state);
    } catch (const sheet::SheetError&) {
        m_known.reset();
    }
    m_watcher->watch(fromNativePath(m_state.SheetPath));
}

void OutsideChangeReload::sheetWritten(const std::vector<std::uint8_t>& bytes) {
    m_known = bytes;
    // The safe write-back put a new file in the old one's place.
    m_watcher->rearm();
}

QString OutsideChangeReload::watchedPath() const {
    return m_watcher->path();
}

void OutsideChangeReload::checkOutsideChange() {
    if (m_state.SheetPath.empty()) {
        return;
    }
    std::vector<std::uint8_t> now;
    try {
        now = readLoadedFile(m_state);
    } catch (const sheet::SheetError&) {
        // Gone or unreadable for now; the folder watch tells when it is back.
        return;
    }
    if (m_known && now == *m_known) {
        return;
    }
    m_known = std::move(now);
    m_run(m_reload);
}

}  // namespace ui
