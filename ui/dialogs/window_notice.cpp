#include "ui/dialogs/window_notice.h"

#include <QMessageBox>
#include <QWidget>

namespace ui {

namespace {

const char* const kNoticeName = "notice";

}  // namespace

void showNotice(QWidget& window, const QString& message) {
    auto* box = window.findChild<QMessageBox*>(QString::fromLatin1(kNoticeName),
                                               Qt::FindDirectChildrenOnly);
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Information, window.windowTitle(), QString(),
                              QMessageBox::Ok, &window);
        box->setObjectName(QString::fromLatin1(kNoticeName));
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->setText(message);
    box->show();
    box->raise();
}

}  // namespace ui
