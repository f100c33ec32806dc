/*
 * Builds the window's own commands, registers them by group, and opens one menu of every
 * registered command, filled afresh with the remembered recent sheets each time it opens. Right
 * clicks reach it through an event filter on the window; the Menu key and Shift+F10 send a
 * keyboard context-menu event to the focused control. Menus and boxes run through replaceable
 * runners, modal exec by default, and the manual through a replaceable opener. When the manual is
 * missing or nothing opens it, the help box shows instead with a note on top.
 */
#include "ui/window/window_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "ui/document/loaded_sheet.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_action.h"
#include "ui/window/menu_registry.h"
#include "ui/window/remembered_state.h"
#include "ui/window/user_manual.h"

namespace ui {

namespace {

// Default menu runner: QMenu::exec blocks until the user picks an entry or dismisses the menu, and
// a picked action emits triggered.
void execMenu(QMenu& menu, const QPoint& globalPosition) {
    menu.exec(globalPosition);
}

// Default box runner: exec shows the box modally and returns once it is closed.
void runBox(QMessageBox& box) {
    box.exec();
}

}  // namespace

// Parented to the window, so Qt deletes it with the window. The program folder is read once here
// and used by every later openManual; the default opener returns openUrl's result, which
// openManual takes as whether the manual opened.
WindowMenu::WindowMenu(EditorContext& context, const MenuRegistry& commands,
                       RememberedState& remembered)
    : QObject(&context.window),
      m_context(context),
      m_commands(commands),
      m_remembered(remembered),
      m_menuRunner(execMenu),
      m_boxRunner(runBox),
      m_manualOpener([](const QUrl& manual) { return QDesktopServices::openUrl(manual); }),
      m_programFolder(QCoreApplication::applicationDirPath()) {
    QWidget& window = m_context.window;
    QAction* normalize =
        makeAction("normalizeAction", tr("Normalize this file…"),
                   tr("Offers to rewrite the loaded bitmap of another program as a standard "
                      "sheet, keeping every pixel."));
    QAction* manual = makeAction("manualAction", tr("Sheetpal help"),
                                 tr("Opens Sheetpal's manual in your web browser."));
    QAction* help = makeAction("helpAction", tr("Keyboard shortcuts"),
                               tr("Lists every key of the window and what it does."));
    QAction* about = makeAction("aboutAction", tr("About Sheetpal"),
                                tr("Sheetpal's version and licences, and Qt's."));
    QAction* quit =
        makeAction("quitAction", tr("Quit"), tr("Closes the window and ends Sheetpal."));
    manual->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
    // QAction::setShortcut replaces the whole list, so where the platform's HelpContents keys lack
    // F1, F1 becomes the manual's only key.
    if (!manual->shortcuts().contains(QKeySequence(Qt::Key_F1))) {
        manual->setShortcut(QKeySequence(Qt::Key_F1));
    }
    // Ctrl+Q on every platform, Windows included, where Qt gives Quit no key of its own.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(normalize, &QAction::triggered, this,
            [this] { m_context.run([this] { m_context.requests.offerRewrite(); }); });
    connect(manual, &QAction::triggered, this, &WindowMenu::openManual);
    connect(help, &QAction::triggered, this, [this] { showHelp(); });
    connect(about, &QAction::triggered, this, &WindowMenu::showAbout);
    // Quit closes the window rather than the application, so the window's own close handling runs.
    connect(quit, &QAction::triggered, &window, &QWidget::close);
    // Normalize is offered for a loaded file that is no Sheet.
    const LoadedSheet& document = m_context.document;
    // The document is captured by reference, so the condition reads the loaded file's state each
    // time it is asked, not as it stood at construction.
    m_context.menu.addCommand(MenuGroup::Repairs, *normalize,
                              [&document] { return document.hasFile() && !document.isSheet(); });
    m_context.menu.addCommand(MenuGroup::Help, *manual);
    m_context.menu.addCommand(MenuGroup::Help, *help);
    m_context.menu.addCommand(MenuGroup::Help, *about);
    m_context.menu.addCommand(MenuGroup::Quit, *quit);

    // The Menu key and Shift+F10 open the menu of the control with the focus.
    QAction* focusMenu = makeAction("focusMenuAction", tr("Menu of the focused control"), {});
    focusMenu->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    connect(focusMenu, &QAction::triggered, this, &WindowMenu::showFocusMenu);

    // With the filter on the window, eventFilter sees the window's context-menu events before the
    // window does.
    window.installEventFilter(this);
}

QAction* WindowMenu::makeAction(const char* name, const QString& text, const QString& tip) {
    return addWindowAction(m_context.window, name, text, tip);
}

// Groups come in a fixed order, with the recent sheets right after Open and Views and Repairs
// sharing a section; tool tips are switched on so each action's tip shows on hover.
void WindowMenu::fillMenu(QMenu& menu) {
    menu.setToolTipsVisible(true);
    m_commands.fillGroup(MenuGroup::Open, menu);
    fillRecentSheets(menu);
    menu.addSeparator();
    m_commands.fillGroup(MenuGroup::History, menu);
    menu.addSeparator();
    m_commands.fillGroup(MenuGroup::Views, menu);
    m_commands.fillGroup(MenuGroup::Repairs, menu);
    menu.addSeparator();
    m_commands.fillGroup(MenuGroup::Help, menu);
    menu.addSeparator();
    m_commands.fillGroup(MenuGroup::Quit, menu);
}

void WindowMenu::fillRecentSheets(QMenu& menu) {
    QMenu* recent = menu.addMenu(tr("Recent sheets"));
    const QStringList sheets = m_remembered.recentSheets();
    // The submenu is always added, greyed out when no sheets are remembered.
    recent->setEnabled(!sheets.isEmpty());
    int number = 0;
    for (const QString& path : sheets) {
        ++number;
        // The first nine are reached by their number; "&&" keeps an ampersand in a name.
        QString text = shownPath(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Entries one to nine get "&1" to "&9" as their mnemonic; from the tenth on only the path
        // shows. A third path holding "a&b" becomes "&3 " and a path with "a&&b", shown as "3 …
        // a&b" with 3 underlined.
        if (number < 10) {
            text = QStringLiteral("&%1 %2").arg(number).arg(text);
        }
        QAction* entry = recent->addAction(text);
        // Each entry captures its path by value, so the click loads the sheet listed when the menu
        // was built.
        connect(entry, &QAction::triggered, this, [this, path] {
            m_context.run([this, path] { m_context.requests.loadSheet(path); });
        });
    }
}

QList<QAction*> WindowMenu::commands() const {
    return m_commands.actions();
}

void WindowMenu::runMenu(QMenu& menu, const QPoint& globalPosition) {
    // With an empty runner nothing shows and the menu is discarded.
    if (m_menuRunner) {
        m_menuRunner(menu, globalPosition);
    }
}

void WindowMenu::showMenu(const QPoint& globalPosition) {
    // A new stack menu is filled on every call, so the recent sheets and registered commands are
    // current; it is destroyed when the runner returns.
    QMenu menu(&m_context.window);
    fillMenu(menu);
    runMenu(menu, globalPosition);
}

void WindowMenu::showFocusMenu() {
    QWidget* target = QApplication::focusWidget();
    // A focus widget in another top-level window, or none, falls back to the window itself, whose
    // context-menu event the filter turns into this menu.
    if (target == nullptr || target->window() != &m_context.window) {
        target = &m_context.window;
    }
    // The menu opens where the control says its keyboard works, as Qt places the menu of a
    // Menu key that the platform sends itself: a swatch panel's at its focused cell, and so its
    // palette's; any other control's at the control.
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    // The event carries the point both in the target's coordinates and on screen. Qt passes an
    // ignored context-menu event up through the parents, so a control without a menu of its own
    // lets it reach the window's filter.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// The keys are written out here, not read from the actions, so changing a shortcut means changing
// this table to match.
QString WindowMenu::helpText() {
    return tr(
        "<p><b>Keys</b></p><table>"
        "<tr><td>Ctrl+O</td><td>Load a spritesheet</td></tr>"
        "<tr><td>Ctrl+Z</td><td>Undo the last edit</td></tr>"
        "<tr><td>Ctrl+Y, Ctrl+Shift+Z</td><td>Redo</td></tr>"
        "<tr><td>Ctrl+Shift+V</td><td>Show variants</td></tr>"
        "<tr><td>Ctrl+Shift+D</td><td>Make distinct</td></tr>"
        "<tr><td>Menu, Shift+F10</td><td>The focused control's menu</td></tr>"
        "<tr><td>F1</td><td>Sheetpal help: the manual</td></tr>"
        "<tr><td>Ctrl+Q</td><td>Quit</td></tr>"
        "<tr><td>Esc</td><td>End a preview</td></tr>"
        "<tr><td>Tab</td><td>The next control; the swatch panels come after "
        "\"Old tavrel portrait palette\"</td></tr>"
        "</table>"
        "<p><b>On a swatch panel</b></p><table>"
        "<tr><td>Arrow keys</td><td>Move to another colour</td></tr>"
        "<tr><td>Enter</td><td>Change the colour</td></tr>"
        "<tr><td>Space, Shift+Space</td><td>Pick a ramp's first and second colour</td></tr>"
        "<tr><td>Ctrl+C, then Ctrl+V</td><td>Copy the palette onto another one, in either "
        "panel</td></tr>"
        "<tr><td>Menu, Shift+F10</td><td>The palette's menu: palette files, copies, "
        "variants, ramps, swaps</td></tr>"
        "</table>"
        "<p><b>On the variant board</b></p><table>"
        "<tr><td>The window's keys</td><td>As in the window: Ctrl+Z undoes its last edit</td></tr>"
        "<tr><td>Esc, Ctrl+W</td><td>Close the board</td></tr>"
        "<tr><td>Ctrl+wheel</td><td>Zoom about the pointer</td></tr>"
        "<tr><td>Ctrl++, Ctrl+-, Ctrl+0</td><td>Zoom about the middle; 1×</td></tr>"
        "<tr><td>Ctrl+G</td><td>The grid between pixels, from 6×</td></tr>"
        "</table>"
        "<p><b>With the mouse</b></p><p>Drag a palette onto another to copy it (Ctrl held "
        "swaps them); double-click a swatch to change its colour; right-click a swatch for "
        "its palette's menu and anywhere else for this window's menu. Resting the pointer "
        "on a button or a swatch previews what it would do; nothing is written until you "
        "click.</p><p>Every edit writes the sheet at once. The manual, which F1 opens, "
        "tells the rest.</p>");
}

void WindowMenu::openManual() {
    const QString manual = userManualPath(m_programFolder);
    // A missing manual and an opener that fails both end in the help box, with a note saying which
    // and where to look.
    if (manual.isEmpty()) {
        showHelp(tr("Sheetpal's manual, %1, is not beside the program in %2.")
                     .arg(QString::fromLatin1(kUserManualName), shownPath(m_programFolder)));
        return;
    }
    // An empty opener counts as a failure.
    if (!m_manualOpener || !m_manualOpener(QUrl::fromLocalFile(manual))) {
        showHelp(tr("No program opened Sheetpal's manual, %1: open it in a web browser.")
                     .arg(shownPath(manual)));
    }
}

void WindowMenu::showHelp(const QString& note) {
    QString text = helpText();
    if (!note.isEmpty()) {
        // The note is escaped so a path with "<" or "&" shows as text in the rich-text box, in
        // bold above the key tables.
        text = QStringLiteral("<p><b>%1</b></p>").arg(note.toHtmlEscaped()) + text;
    }
    QMessageBox box(QMessageBox::Information, tr("Keyboard shortcuts"), text, QMessageBox::Close,
                    &m_context.window);
    box.setTextFormat(Qt::RichText);
    // The box lives on the stack; without a runner it is built and destroyed unseen.
    if (m_boxRunner) {
        m_boxRunner(box);
    }
}

// The version is escaped because it goes into rich text; qVersion gives the Qt the program runs
// with, not the one it was built with.
void WindowMenu::showAbout() {
    const QString text =
        tr("<p><b>Sheetpal %1</b></p>"
           "<p>The palette editor for 8-bit 256 × 488 BMP sprite sheets.</p>"
           "<p>Sheetpal is free software under the Expat (MIT) licence. Its command line is "
           "built with CLI11, under the BSD 3-clause licence. The licences come with it, in "
           "LICENSES beside the program on Windows and in /usr/share/doc/sheetpal on "
           "Linux.</p>"
           "<p>It uses Qt %2, under the GNU LGPL version 3; \"About Qt\" tells more.</p>")
            .arg(QApplication::applicationVersion().toHtmlEscaped(),
                 QString::fromLatin1(qVersion()));
    QMessageBox box(QMessageBox::NoIcon, tr("About Sheetpal"), text, QMessageBox::Close,
                    &m_context.window);
    box.setTextFormat(Qt::RichText);
    QPushButton* aboutQt = box.addButton(tr("About Qt"), QMessageBox::HelpRole);
    aboutQt->setObjectName(QStringLiteral("aboutQtButton"));
    // The box is the connection's context, so the connection ends when the box is destroyed at the
    // end of this call.
    connect(aboutQt, &QPushButton::clicked, &box, [] { QApplication::aboutQt(); });
    if (m_boxRunner) {
        m_boxRunner(box);
    }
}

bool WindowMenu::eventFilter(QObject* watched, QEvent* event) {
    // A right click that no control below took: on the sheet view, the window's free area, a
    // button, a caption.
    if (watched == &m_context.window && event->type() == QEvent::ContextMenu) {
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
