#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "ui/document/settle_deadline.h"

namespace ui {

// Watches one file, and its folder, for changes made on disk. A burst of changes (a program
// that truncates and writes, or writes a new file and renames it over the old) is reported once,
// after it has settled, as changed(), or at the latest the longest wait after the first
// change of the burst, so that a file saved over and over still shows as it is. A file replaced by
// a rename is a new file to the system, so the watch is armed again after every report and whenever
// the owner says it replaced the file itself.
class SheetWatcher : public QObject {
    Q_OBJECT

public:
    // The file must stay quiet for 100 ms before a change is reported, and a change waits at most
    // 500 ms for it to settle.
    static constexpr SettleTimes kTimes{.settleMs = 100, .longestWaitMs = 500};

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
    // Starts the settle timer for a change seen now.
    void changeSeen();

    QTimer m_settle;
    QElapsedTimer m_clock;
    SettleDeadline m_deadline{kTimes};
    QString m_path;
};

}  // namespace ui
