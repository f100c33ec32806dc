#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "ui/editor/editor_context.h"

class QAction;
class QMenu;
class QMessageBox;

namespace ui {

class MenuRegistry;
class RememberedState;

// The window's menu, with every command of the window and its key: a right click on the sheet
// view or on the window's free area opens it, and so do the Menu key and Shift+F10 (which open
// the focused control's menu: a focused swatch's palette menu, else this one).
//
// Its commands are the ones registered with the window's MenuRegistry, by group:
//   Open      Load a spritesheet (Ctrl+O)      the window; the recent sheets follow it
//             Save as…                         LostSheetSave; shown for a sheet that went away
//   History   Undo <step>, Redo <step>         the window, for UndoActions
//   Views     Show variants… (Ctrl+Shift+V)    ShowVariants
//             Write release…                   ShowVariants
//             Make distinct… (Ctrl+Shift+D)    MakeDistinct
//   Repairs   Normalize this file…             here; shown for a file that is no Sheet
//   Help      Keyboard shortcuts and help (F1), About Sheetpal     here
//   Quit      Quit (Ctrl+Q)                    here
class WindowMenu : public QObject {
    Q_OBJECT

public:
    // Shows `menu` at a screen position and triggers the action picked, as QMenu::exec does.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPosition)>;
    // Shows a message box (the help and the about box) until it is closed.
    using BoxRunner = std::function<void(QMessageBox& box)>;

    WindowMenu(EditorContext& context, const MenuRegistry& commands, RememberedState& remembered);

    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    void setBoxRunner(BoxRunner runner) { m_boxRunner = std::move(runner); }

    // Fills `menu` with the entries as they stand now.
    void fillMenu(QMenu& menu);
    // Opens the menu at a screen position.
    void showMenu(const QPoint& globalPosition);
    // Opens the menu of the control with the keyboard focus, as a right click on it would.
    void showFocusMenu();
    void showHelp();
    void showAbout();

    // The help's text: every key of the window and what it does.
    static QString helpText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& text, const QString& tip);
    void fillRecentSheets(QMenu& menu);

    EditorContext& m_context;
    const MenuRegistry& m_commands;
    RememberedState& m_remembered;
    MenuRunner m_menuRunner;
    BoxRunner m_boxRunner;
};

}  // namespace ui
