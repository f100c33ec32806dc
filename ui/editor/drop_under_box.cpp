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
    // A box is a window of its own, so it is found among the application's windows, as one
    // that `window` owns.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&window](const QWidget* box) {
        if (qobject_cast<const QDialog*>(box) == nullptr || !box->isVisible()) {
            return false;
        }
        for (const QWidget* owner = box->parentWidget(); owner != nullptr;
             owner = owner->parentWidget()) {
            if (owner == &window) {
                return true;
            }
        }
        return false;
    });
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
