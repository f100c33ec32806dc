/*
 * Keeps every registered command in one list in registration order; fillGroup and actions both
 * read it and skip any action deleted since, which the QPointer then reports as null.
 */
#include "ui/window/menu_registry.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace ui {

void MenuRegistry::addCommand(MenuGroup group, QAction& action, Shown shown) {
    m_commands.push_back({group, &action, std::move(shown)});
}

void MenuRegistry::fillGroup(MenuGroup group, QMenu& menu) const {
    // Shown is asked on each fill, so a later fill can give a different menu; a command without it
    // always shows.
    for (const Command& command : m_commands) {
        // An action goes with the feature that made it.
        if (command.group == group && command.action && (!command.shown || command.shown())) {
            menu.addAction(command.action);
        }
    }
}

QList<QAction*> MenuRegistry::actions() const {
    QList<QAction*> actions;
    for (const Command& command : m_commands) {
        if (command.action) {
            actions << command.action;
        }
    }
    return actions;
}

}  // namespace ui
