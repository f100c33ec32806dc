#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "ui/editor/window_commands.h"

class QAction;
class QEvent;
class QMenu;
class QWidget;

namespace ui {

// The variant board's keys and menu: the window's commands work on the board with their keys
// (Ctrl+Z, Ctrl+Y, F1, Ctrl+Q, ...), Esc and Ctrl+W close it, and a right click, the Menu key or
// Shift+F10 open a menu of the board's own entries above the window's.
class BoardMenu : public QObject {
    Q_OBJECT

public:
    BoardMenu(QWidget& board, WindowCommands& window);

    // An entry of the board's own, listed above the window's in the order added; its keys work
    // on the board.
    void addEntry(QAction& action);
    // A separator before the next entry of the board's own.
    void addSeparator();

    // Fills `menu`: the board's own entries, then the window's.
    void fillMenu(QMenu& menu);
    // Opens the menu at a screen position.
    void showMenu(const QPoint& globalPosition);
    // Opens the menu at the control with the keyboard focus, as the Menu key does.
    void showFocusMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the keys of the window's commands to the board; a command registered since is taken
    // too, and one taken before stays once.
    void takeWindowKeys();

    QWidget& m_board;
    WindowCommands& m_window;
    // The board's own entries; a null one stands for a separator.
    QList<QPointer<QAction>> m_entries;
};

}  // namespace ui
