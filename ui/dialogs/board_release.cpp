#include "ui/dialogs/board_release.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWidget>
#include <exception>
#include <limits>
#include <string>

#include "sheet/release_export.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/start_folder.h"

namespace ui {

namespace {

// The time an export must look like taking before its progress bar opens, in milliseconds.
constexpr int kProgressDelayMs = 1000;

QString filesText(std::size_t count) {
    return count == 1 ? QObject::tr("1 file") : QObject::tr("%1 files").arg(count);
}

// What the dry run comes to, in the command line's words.
QString planHeading(const sheet::ReleasePlan& plan, const QString& demoFolder) {
    QString heading = QObject::tr("%1 to write").arg(filesText(plan.outputCount()));
    if (!plan.demoFolderFound) {
        heading += QObject::tr(" (there is no folder %1)").arg(demoFolder);
    }
    if (plan.refused()) {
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

QList<PlanLine> planLines(const sheet::ReleasePlan& plan) {
    QList<PlanLine> lines;
    for (const sheet::ReleaseStep& step : plan.steps) {
        const bool refused = !step.refusal.empty();
        lines.append({refused ? QObject::tr("refused: %1").arg(QString::fromStdString(step.refusal))
                              : QString::fromStdString(step.path),
                      refused});
    }
    return lines;
}

std::optional<QString> chooseFolderInDialog(QWidget* parent, const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(
        parent,
        QObject::tr("Work folder of the release (with \"raw demo\", \"raw\" and \"release\")"),
        startFolder);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

bool confirmInDialog(QWidget* parent, const QString& heading, const QList<PlanLine>& lines,
                     bool canWrite) {
    ReleasePlanDialog dialog(parent, heading, lines, canWrite);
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
    : m_parent(parent),
      m_folders(folders),
      m_window(window),
      m_dialogs(standardDialogs()),
      m_progressDelayMs(kProgressDelayMs) {}

void BoardRelease::setDialogs(Dialogs dialogs) {
    m_dialogs = std::move(dialogs);
}

void BoardRelease::run() {
    // The export gets a working state of its own: its reads leave the window's work buffer as it
    // was, whatever runs while the progress bar is drawn.
    sheet::WorkingState state;
    const std::optional<QString> chosen =
        m_dialogs.chooseFolder(&m_parent, m_folders.workFolder(fromNativePath(m_window.SheetPath)));
    if (!chosen) {
        return;
    }
    m_folders.useWorkFolder(*chosen);
    state.WorkFolder = toNativePath(*chosen);
    const std::string demoFolder = sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder);
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, demoFolder);
    const std::size_t count = plan.outputsBeforeRefusal();
    if (!m_dialogs.confirm(&m_parent, planHeading(plan, QString::fromStdString(demoFolder)),
                           planLines(plan), count > 0)) {
        return;
    }

    QProgressDialog progress(QObject::tr("Writing the release…"), QObject::tr("Cancel"), 0,
                             static_cast<int>(count), &m_parent);
    progress.setWindowTitle(QObject::tr("Write release"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog opens by the clock below, never by the bar's guess at the time left, which a
    // slow first file would make too long.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    QElapsedTimer clock;
    clock.start();
    std::size_t made = 0;
    std::size_t written = 0;
    bool cancelled = false;
    // The bar moves as each file is made; once it is open, each step also handles the events
    // that a click on Cancel brings, and the export stops before the next file.
    const sheet::StopAsked stop = [&] {
        if (!progress.isVisible() && clock.elapsed() >= m_progressDelayMs) {
            progress.show();
        }
        progress.setValue(static_cast<int>(made));
        ++made;
        if (progress.isVisible()) {
            QCoreApplication::processEvents();
        }
        cancelled = progress.wasCanceled();
        return cancelled;
    };
    try {
        sheet::BuildRelease(
            state, demoFolder, [&](const std::string&) { ++written; }, stop);
    } catch (const std::exception& error) {
        throw sheet::SheetError(std::string(error.what()) + "\n\n" +
                                filesText(written).toStdString() + " of " + std::to_string(count) +
                                " written before the export stopped.");
    }
    progress.reset();
    // The core's paths are in the form a person reads on this platform already.
    const QString releaseFolder =
        QString::fromStdString(sheet::joinPath(state.WorkFolder, sheet::kReleaseFolder));
    m_dialogs.report(&m_parent,
                     cancelled
                         ? QObject::tr("Cancelled: wrote %1 of %2 into %3.")
                               .arg(written)
                               .arg(filesText(count), releaseFolder)
                         : QObject::tr("Wrote %1 into %2.").arg(filesText(written), releaseFolder));
}

}  // namespace ui
