/*
 * Turns raw file and folder notifications into one changed() per burst. Each notification restarts
 * the single-shot timer with the wait SettleDeadline gives. When the timer fires, the burst is
 * closed, the watch is rebuilt for whatever file now stands at the path, and changed() is emitted.
 */
#include "ui/document/sheet_watcher.h"

#include <QFileInfo>

namespace ui {

SheetWatcher::SheetWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kTimes.settleMs);
    // The deadline's times are measured on this clock, from construction.
    m_clock.start();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changeSeen(); });
    // The folder tells of a file that was removed and made anew, which the file watch misses.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changeSeen(); });
    // The burst is closed and the watch rebuilt before changed() goes out, so changes made while
    // receivers run start a new burst on the new file.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_deadline.reported();
        rearm();
        emit changed();
    });
}

void SheetWatcher::changeSeen() {
    // start() replaces the interval, so each change shortens or lengthens the pending wait.
    m_settle.start(m_deadline.changeSeen(m_clock.elapsed()));
}

void SheetWatcher::watch(const QString& path) {
    m_path = path;
    rearm();
}

void SheetWatcher::rearm() {
    // Everything is removed first, so only the current path and its folder stay watched.
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty()) {
        m_watcher.removePaths(watched);
    }
    if (m_path.isEmpty()) {
        return;
    }
    const QFileInfo file(m_path);
    // A missing file cannot be watched; its folder still reports when it appears.
    if (file.exists()) {
        m_watcher.addPath(file.absoluteFilePath());
    }
    m_watcher.addPath(file.absolutePath());
}

}  // namespace ui
