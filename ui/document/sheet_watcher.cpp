#include "ui/document/sheet_watcher.h"

#include <QFileInfo>

namespace ui {

SheetWatcher::SheetWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, [this] { m_settle.start(); });
    // The folder tells of a file that was removed and made anew, which the file watch misses.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            [this] { m_settle.start(); });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        rearm();
        emit changed();
    });
}

void SheetWatcher::watch(const QString& path) {
    m_path = path;
    rearm();
}

void SheetWatcher::rearm() {
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty()) {
        m_watcher.removePaths(watched);
    }
    if (m_path.isEmpty()) {
        return;
    }
    const QFileInfo file(m_path);
    if (file.exists()) {
        m_watcher.addPath(file.absoluteFilePath());
    }
    m_watcher.addPath(file.absolutePath());
}

}  // namespace ui
