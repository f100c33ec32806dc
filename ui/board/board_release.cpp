/*
 * Runs the release export from the window through three dialogs: choose a work folder, confirm the
 * dry run's list, and report what was written. The dialogs are plain functions held in Dialogs, so
 * run() only calls them in order, and standardDialogs() supplies the Qt ones. run() plans the
 * export with PlanRelease on a fresh WorkingState and counts the outputs before the first refusal.
 * Only after confirmation does it call BuildRelease, whose callback for each file written drives
 * the progress bar. Any std::exception from the export comes back out as a SheetError that adds
 * how many files were written.
 */
#include "ui/board/board_release.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>
#include <string>

#include "sheet/release_export.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/start_folder.h"

namespace ui {

namespace {

// The dry run's dialog, wide enough for a release file's path.
constexpr QSize kListDialogSize(640, 400);

// Singular only for exactly one; a count of 0 or 3 gives "0 files" or "3 files".
QString filesText(std::size_t count) {
    return count == 1 ? QObject::tr("1 file") : QObject::tr("%1 files").arg(count);
}

// What the dry run comes to, in the command line's words.
QString planHeading(const sheet::ReleasePlan& plan, const QString& demoFolder) {
    // For example, 5 outputs, a missing demo folder and 2 refusals with 3 files before the first
    // give "5 files to write (there is no folder …), 2 refusals: the export stops at the first,
    // after 3 files."
    QString heading = QObject::tr("%1 to write").arg(filesText(plan.outputCount()));
    if (!plan.demoFolderFound) {
        heading += QObject::tr(" (there is no folder %1)").arg(demoFolder);
    }
    if (plan.refused()) {
        // Counts every step that carries a non-empty refusal, not only the first one the export
        // would stop at.
        std::size_t refusals = 0;
        for (const sheet::ReleaseStep& step : plan.steps) {
            refusals += step.refusal.empty() ? 0 : 1;
        }
        heading += QObject::tr(", %1: the export stops at the first, after %2")
                       .arg(refusals == 1 ? QObject::tr("1 refusal")
                                          : QObject::tr("%1 refusals").arg(refusals),
                            filesText(plan.outputsBeforeRefusal()));
    }
    return heading + QLatin1Char('.');
}

QStringList planLines(const sheet::ReleasePlan& plan) {
    QStringList lines;
    for (const sheet::ReleaseStep& step : plan.steps) {
        // One line per step, in the plan's order: the output's native path, or "refused:" with the
        // export's reason.
        lines << (step.refusal.empty()
                      ? QDir::toNativeSeparators(QString::fromStdString(step.path))
                      : QObject::tr("refused: %1").arg(QString::fromStdString(step.refusal)));
    }
    return lines;
}

std::optional<QString> chooseFolderInDialog(QWidget* parent, const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(
        parent,
        QObject::tr("Work folder of the release (with \"raw demo\", \"raw\" and \"release\")"),
        startFolder);
    // The folder dialog returns an empty string when it is cancelled.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

bool confirmInDialog(QWidget* parent, const QString& heading, const QStringList& lines,
                     bool canWrite) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Write release"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(heading, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    list->addItems(lines);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    // Write is offered only when something can be written; otherwise the single Close button takes
    // the reject role.
    if (canWrite) {
        buttons->addButton(QObject::tr("Write"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(kListDialogSize);
    // Even an accepted dialog counts as declined when canWrite is false.
    return dialog.exec() == QDialog::Accepted && canWrite;
}

void reportInBox(QWidget* parent, const QString& summary) {
    QMessageBox::information(parent, QObject::tr("Write release"), summary);
}

}  // namespace

BoardRelease::Dialogs BoardRelease::standardDialogs() {
    return {chooseFolderInDialog, confirmInDialog, reportInBox};
}

BoardRelease::BoardRelease(QWidget& parent, StartFolder& folders, const sheet::WorkingState& window)
    : m_parent(parent), m_folders(folders), m_window(window), m_dialogs(standardDialogs()) {}

void BoardRelease::setDialogs(Dialogs dialogs) {
    m_dialogs = std::move(dialogs);
}

void BoardRelease::run() {
    // The export gets a working state of its own: its reads leave the window's work buffer as it
    // was, whatever runs while the progress bar is drawn.
    sheet::WorkingState state;
    // The folder dialog starts at the folder StartFolder gives for the loaded sheet's path.
    const std::optional<QString> chosen =
        m_dialogs.chooseFolder(&m_parent, m_folders.workFolder(fromNativePath(m_window.SheetPath)));
    if (!chosen) {
        return;
    }
    // The choice is remembered before the plan runs, so it is kept even if the confirmation is
    // then cancelled.
    m_folders.useWorkFolder(*chosen);
    state.WorkFolder = QDir::fromNativeSeparators(*chosen).toStdString();
    const std::string demoFolder = sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder);
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, demoFolder);
    // The outputs before the first refusal decide both whether Write is offered and the progress
    // bar's range.
    const std::size_t count = plan.outputsBeforeRefusal();
    if (!m_dialogs.confirm(
            &m_parent,
            planHeading(plan, QDir::toNativeSeparators(QString::fromStdString(demoFolder))),
            planLines(plan), count > 0)) {
        return;
    }

    // An empty cancel text gives the progress dialog no cancel button; a minimum duration of 0
    // shows it at once.
    QProgressDialog progress(QObject::tr("Writing the release…"), QString(), 0,
                             static_cast<int>(count), &m_parent);
    progress.setWindowTitle(QObject::tr("Write release"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    std::size_t written = 0;
    try {
        // The callback runs once per file written; the running count is also what the failure
        // message reports.
        sheet::BuildRelease(state, demoFolder, [&](const std::string&) {
            ++written;
            progress.setValue(static_cast<int>(written));
        });
    } catch (const std::exception& error) {
        throw sheet::SheetError(std::string(error.what()) + "\n\n" +
                                filesText(written).toStdString() + " of " + std::to_string(count) +
                                " written before the export stopped.");
    }
    // The progress dialog is hidden before the summary box appears.
    progress.reset();
    const QString releaseFolder = QDir::toNativeSeparators(
        QString::fromStdString(sheet::joinPath(state.WorkFolder, sheet::kReleaseFolder)));
    m_dialogs.report(&m_parent,
                     QObject::tr("Wrote %1 into %2.").arg(filesText(written), releaseFolder));
}

}  // namespace ui
