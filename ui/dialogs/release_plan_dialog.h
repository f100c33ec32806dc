#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;

namespace ui {

// One line of the release's dry run: a file it writes, or a refusal it meets.
struct PlanLine {
    QString text;
    bool refused = false;
};

// The dry run of "Write release…": what the export comes to, then its files and refusals in the
// export's order, each line wrapped to the dialog's width, the refusals marked apart from the
// files with a warning sign and their own colour. "Write" and "Cancel", or only "Close" when the
// export would write nothing.
class ReleasePlanDialog : public QDialog {
    Q_OBJECT

public:
    ReleasePlanDialog(QWidget* parent, const QString& heading, const QList<PlanLine>& lines,
                      bool canWrite);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

}  // namespace ui
