#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "ui/dialogs/release_plan_dialog.h"

class QWidget;

namespace sheet {
struct WorkingState;
}

namespace ui {

class StartFolder;

// "Write release…" of the variant board: the release export run from the window. It asks for
// the work folder, shows what the export would write and every refusal it would meet (its dry
// run), and on confirmation writes them with a progress bar, whose Cancel stops the export between
// two files, and says what it wrote. The plan and the writes are the export's own (PlanRelease,
// BuildRelease), with their safety. The progress bar opens only for an export long enough to
// need one: a window opened and closed again within a moment is a wait on some systems, and a
// flash on all of them.
class BoardRelease {
public:
    // Asks for the work folder, starting in `startFolder`; nothing means cancelled.
    using FolderChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
    // Shows the dry run: what it comes to, then one line per output or refusal. True writes;
    // `canWrite` is false when the export would write nothing, and then only a close is offered.
    using PlanConfirmer = std::function<bool(QWidget* parent, const QString& heading,
                                             const QList<PlanLine>& lines, bool canWrite)>;
    // Shows what was written, at the end.
    using SummaryReporter = std::function<void(QWidget* parent, const QString& summary)>;

    struct Dialogs {
        FolderChooser chooseFolder;
        PlanConfirmer confirm;
        SummaryReporter report;
    };
    // A folder dialog, a dialog with the list and a message box.
    static Dialogs standardDialogs();

    // The folder dialog starts where `folders` says for the sheet loaded in `window`, and the
    // folder chosen is remembered there.
    BoardRelease(QWidget& parent, StartFolder& folders, const sheet::WorkingState& window);

    void setDialogs(Dialogs dialogs);
    // How long, in milliseconds, the export must look like taking before its progress bar opens.
    void setProgressDelay(int milliseconds) { m_progressDelayMs = milliseconds; }

    // Runs the export from the start. Throws sheet::SheetError when the dry run or the export
    // fails; the files written before a failure stay, and the message says how many there are.
    // A cancelled export reports the files it wrote before it stopped.
    void run();

private:
    QWidget& m_parent;
    StartFolder& m_folders;
    const sheet::WorkingState& m_window;
    Dialogs m_dialogs;
    int m_progressDelayMs;
};

}  // namespace ui
