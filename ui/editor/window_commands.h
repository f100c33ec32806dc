#pragma once

#include <QList>

class QAction;
class QMenu;
class QPoint;

namespace ui {

// What a window of its own beside the editor's (the variant board) is handed of the editor's
// menu: the commands it lists, whose keys then work in that window too, and its entries, for that
// window's menu.
class WindowCommands {
public:
    // Every command the window's menu lists, in the order registered.
    virtual QList<QAction*> commands() const = 0;
    // Fills `menu` with the window's entries as they stand now.
    virtual void fillMenu(QMenu& menu) = 0;
    // Shows `menu` at a screen position and triggers the entry picked, as the window's own menu
    // is shown.
    virtual void runMenu(QMenu& menu, const QPoint& globalPosition) = 0;

protected:
    WindowCommands() = default;
    ~WindowCommands() = default;
    WindowCommands(const WindowCommands&) = default;
    WindowCommands& operator=(const WindowCommands&) = default;
};

}  // namespace ui
