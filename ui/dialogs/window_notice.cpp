#include "ui/dialogs/window_notice.h"

#include <QMessageBox>
#include <QWidget>

#include "ui/editor/preview_title.h"

namespace ui {

namespace {

const char* const kNoticeName = "notice";

}  // namespace

void WindowNotice::show(const QString& message) {
    if (m_box == nullptr) {
        m_box = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok,
                                &m_window);
        m_box->setObjectName(QString::fromLatin1(kNoticeName));
        m_box->setWindowModality(Qt::NonModal);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The window's title as it stands now: the notice may tell of a file gone since the last.
    m_box->setWindowTitle(boxTitle(m_window.windowTitle()));
    m_box->setText(message);
    m_box->show();
    m_box->raise();
}

}  // namespace ui
