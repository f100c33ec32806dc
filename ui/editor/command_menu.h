#pragma once

#include <functional>

class QAction;

namespace ui {

// The groups of the window's menu, in the order it lists them. A separator stands before
// History, Views, Help and Quit; Repairs follows Views without one, and the recent sheets
// follow Open.
enum class MenuGroup { Open, History, Views, Repairs, Help, Quit };

// Where a feature lists its commands in the window's menu: each action it registers stays the
// feature's, and the menu shows it in its group, in the order registered.
class CommandMenu {
public:
    // Whether a command is listed in the menu as it opens now; a command without one always is.
    using Shown = std::function<bool()>;

    virtual void addCommand(MenuGroup group, QAction& action, Shown shown = {}) = 0;

protected:
    CommandMenu() = default;
    ~CommandMenu() = default;
    CommandMenu(const CommandMenu&) = default;
    CommandMenu& operator=(const CommandMenu&) = default;
};

}  // namespace ui
