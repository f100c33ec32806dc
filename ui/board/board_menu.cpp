#include "ui/board/board_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace ui {

BoardMenu::BoardMenu(QWidget& board, WindowCommands& window)
    : QObject(&board), m_board(board), m_window(window) {
    auto* close = new QAction(tr("Close the board"), &board);
    close->setObjectName(QStringLiteral("closeBoardAction"));
    // Esc, and the platform's key for closing a document window, Ctrl+W included everywhere.
    QList<QKeySequence> closeKeys{QKeySequence(Qt::Key_Escape)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!closeKeys.contains(key)) {
            closeKeys << key;
        }
    }
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    if (!closeKeys.contains(ctrlW)) {
        closeKeys << ctrlW;
    }
    close->setShortcuts(closeKeys);
    connect(close, &QAction::triggered, &board, &QWidget::close);
    board.addAction(close);

    auto* focusMenu = new QAction(tr("Menu of the board"), &board);
    focusMenu->setObjectName(QStringLiteral("boardMenuAction"));
    focusMenu->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    connect(focusMenu, &QAction::triggered, this, &BoardMenu::showFocusMenu);
    board.addAction(focusMenu);

    takeWindowKeys();
    board.installEventFilter(this);
    // Close stays the last of the board's own entries, under the ones the board adds.
    m_entries << nullptr << close;
}

void BoardMenu::addEntry(QAction& action) {
    // Before the separator and Close, which end the board's part.
    m_entries.insert(m_entries.size() - 2, &action);
    m_board.addAction(&action);
}

void BoardMenu::addSeparator() {
    m_entries.insert(m_entries.size() - 2, nullptr);
}

void BoardMenu::takeWindowKeys() {
    // A widget holds an action once, however often it is added.
    for (QAction* command : m_window.commands()) {
        m_board.addAction(command);
    }
}

void BoardMenu::fillMenu(QMenu& menu) {
    menu.setToolTipsVisible(true);
    bool separated = true;
    for (const QPointer<QAction>& entry : m_entries) {
        if (entry.isNull()) {
            if (!separated) {
                menu.addSeparator();
            }
            separated = true;
        } else {
            menu.addAction(entry);
            separated = false;
        }
    }
    menu.addSeparator();
    m_window.fillMenu(menu);
}

void BoardMenu::showMenu(const QPoint& globalPosition) {
    takeWindowKeys();
    QMenu menu(&m_board);
    fillMenu(menu);
    m_window.runMenu(menu, globalPosition);
}

void BoardMenu::showFocusMenu() {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != &m_board) {
        target = &m_board;
    }
    showMenu(target->mapToGlobal(target->rect().center()));
}

bool BoardMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_board) {
        if (event->type() == QEvent::ContextMenu) {
            // A right click that no control of the board took: on a tile, the bar, the list.
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::Show) {
            takeWindowKeys();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
