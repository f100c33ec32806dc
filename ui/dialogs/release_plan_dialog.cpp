/*
 * Builds the dry-run dialog: a wrapping heading, then one list item per plan line in the order
 * given, then buttons chosen by whether anything can be written. Refused lines get the warning
 * icon, the dark red brush and a bold font, while other lines keep the list's defaults. The
 * accepted and rejected signals of the button box map straight to accept and reject, so the caller
 * reads the outcome from exec().
 */
#include "ui/dialogs/release_plan_dialog.h"

#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSize>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

namespace {

// Wide enough for a release file's path.
constexpr QSize kDialogSize(640, 400);
// A refusal's words, in a dark red that reads on the list's light background.
constexpr QRgb kRefusalColour = qRgb(0xA0, 0x10, 0x10);

}  // namespace

ReleasePlanDialog::ReleasePlanDialog(QWidget* parent, const QString& heading,
                                     const QList<PlanLine>& lines, bool canWrite)
    : QDialog(parent) {
    setWindowTitle(tr("Write release"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(heading, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("releasePlan"));
    // A long refusal wraps at the list's width instead of running past it.
    m_list->setWordWrap(true);
    // With no elision, no horizontal bar and Adjust mode, items are laid out again at the list's
    // width on each resize; non-uniform sizes let a wrapped line grow taller than one row.
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(false);
    // The icon is fetched once and set on each refused item.
    const QIcon refusalSign = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const PlanLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, m_list);
        if (line.refused) {
            item->setIcon(refusalSign);
            item->setForeground(QBrush(QColor(kRefusalColour)));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    // "Write" takes AcceptRole so it emits accepted; without canWrite the only button is Close, so
    // the dialog can only be rejected.
    if (canWrite) {
        buttons->addButton(tr("Write"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(kDialogSize);
}

}  // namespace ui
