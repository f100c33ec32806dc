/*
 * Creates a window-owned action whose tooltip is wrapped while its status tip keeps the unwrapped
 * text, and whose shortcut fires anywhere in the window.
 */
#include "ui/editor/window_action.h"

#include <QAction>
#include <QWidget>

#include "ui/editor/tip_text.h"

namespace ui {

QAction* addWindowAction(QWidget& window, const char* name, const QString& text,
                         const QString& tip) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(wrappedTip(tip));
    action->setStatusTip(tip);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

}  // namespace ui
