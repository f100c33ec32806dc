#pragma once

#include <QList>
#include <QPointer>
#include <vector>

#include "ui/editor/command_menu.h"

class QAction;
class QMenu;

namespace ui {

// The commands of the window's menu as the window and its features registered them, by group:
// the window makes it before any feature and hands it to each one as their CommandMenu.
class MenuRegistry : public CommandMenu {
public:
    void addCommand(MenuGroup group, QAction& action, Shown shown = {}) override;

    // Adds the commands of `group` that are shown now to `menu`, in the order registered.
    void fillGroup(MenuGroup group, QMenu& menu) const;
    // Every command registered, shown now or not, in the order registered.
    QList<QAction*> actions() const;

private:
    struct Command {
        MenuGroup group;
        QPointer<QAction> action;
        Shown shown;
    };
    std::vector<Command> m_commands;
};

}  // namespace ui
