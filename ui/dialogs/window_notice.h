#pragma once

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace ui {

// Tells the user something that is no failure (a sheet opened read-only, a sheet deleted while
// open, a picture the edits will refuse) in a box over the window that does not hold it up: the
// notice shown before is replaced, so the window shows at most one.
class WindowNotice {
public:
    explicit WindowNotice(QWidget& window) : m_window(window) {}

    void show(const QString& message);

private:
    QWidget& m_window;
    // The box shown, until it is closed.
    QPointer<QMessageBox> m_box;
};

}  // namespace ui
