#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace sheet {
struct WorkingState;
}

namespace ui {

class StartFolder;

// "Write release…" of the variant board: the release export run from the window. It asks for
// the work folder, shows what the export would write and every refusal it would meet (its dry
// run), and on confirmation writes them with a progress bar and says what it wrote. The plan and
// the writes are the export's own (PlanRelease, BuildRelease), with their safety.
class BoardRelease {
public:
    // Asks for the work folder, starting in `startFolder`; nothing means cancelled.
    using FolderChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
    // Shows the dry run: what it comes to, then one line per output or refusal. True writes;
    // `canWrite` is false when the export would write nothing, and then only a close is offered.
    using PlanConfirmer = std::function<bool(QWidget* parent, const QString& heading,
                                             const QStringList& lines, bool canWrite)>;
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

    // Runs the export from the start. Throws sheet::SheetError when the dry run or the export
    // fails; the files written before a failure stay, and the message says how many there are.
    void run();

private:
    QWidget& m_parent;
    StartFolder& m_folders;
    const sheet::WorkingState& m_window;
    Dialogs m_dialogs;
};

}  // namespace ui
