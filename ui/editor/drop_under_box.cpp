#include "ui/editor/drop_under_box.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <string>

#include "sheet/sheet_error.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/sheet_access.h"

namespace ui {

bool boxOpenOver(const QWidget& window) {
    if (QApplication::activeModalWidget() != nullptr) {
        return true;
    }
    const QList<QDialog*> dialogs = window.findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const QDialog* dialog) { return dialog->isVisible(); });
}

bool refuseDropUnderBox(QObject& owner, EditorContext& context, QDropEvent& drop,
                        const QString& path, const char* notDone) {
    if (drop.type() != QEvent::Drop || !boxOpenOver(context.window)) {
        return false;
    }
    drop.ignore();
    const std::string message = toNativePath(QFileInfo(path).fileName()) + ": " + notDone +
                                ", since a box of the window is open; close it, then drop the "
                                "file again";
    // Reported once the drop is over, so that the message box does not hold up the program the
    // file came from.
    QMetaObject::invokeMethod(
        &owner,
        [&context, message] { context.run([&message] { throw sheet::SheetError(message); }); },
        Qt::QueuedConnection);
    return true;
}

}  // namespace ui
