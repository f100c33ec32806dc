#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace ui {

// Watches one file, and its folder, for changes made on disk. A burst of changes (a program
// that truncates and writes, or writes a new file and renames it over the old) is reported once,
// after it has settled, as changed(). A file replaced by a rename is a new file to the system,
// so the watch is armed again after every report and whenever the owner says it replaced the
// file itself.
class SheetWatcher : public QObject {
    Q_OBJECT

public:
    // How long the file must stay quiet before a change is reported.
    static constexpr int kSettleMilliseconds = 100;

    explicit SheetWatcher(QObject* parent = nullptr);

    // Starts watching `path` (and its folder) instead of whatever was watched before.
    void watch(const QString& path);
    // Watches the same path again, as the file that stands there now.
    void rearm();

    const QString& path() const { return m_path; }

signals:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
};

}  // namespace ui
