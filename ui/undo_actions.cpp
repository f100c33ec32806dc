#include "ui/undo_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

namespace ui {

namespace {

// The platform's keys for `standard`, and `extra` where the platform lacks it.
QList<QKeySequence> keysFor(QKeySequence::StandardKey standard,
                            std::initializer_list<QKeySequence> extra) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : extra) {
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    return keys;
}

QAction* addAction(QWidget& window, const QString& text, const QList<QKeySequence>& keys,
                   const HandlerRunner& run, const std::function<void()>& command) {
    auto* action = new QAction(text, &window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, &window, [run, command] { run(command); });
    return action;
}

}  // namespace

UndoActions::UndoActions(QWidget& window, sheet::WorkingState& state, HandlerRunner run,
                         Written written)
    : QObject(&window),
      m_state(state),
      m_written(std::move(written)),
      m_undoAction(addAction(window, tr("Undo"),
                             keysFor(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}), run,
                             [this] { undo(); })),
      m_redoAction(
          addAction(window, tr("Redo"),
                    keysFor(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
                    run, [this] { redo(); })) {
    updateEnabled();
}

void UndoActions::undo() {
    step(sheet::UndoHistory::Direction::Back);
}

void UndoActions::redo() {
    step(sheet::UndoHistory::Direction::Forward);
}

void UndoActions::step(sheet::UndoHistory::Direction direction) {
    bool moved = false;
    try {
        moved = m_history.step(m_state, direction);
    } catch (...) {
        updateEnabled();
        throw;
    }
    updateEnabled();
    if (moved && m_written) {
        m_written(m_history.lastWritten());
    }
}

void UndoActions::sheetLoaded() {
    m_history.clear();
    updateEnabled();
}

void UndoActions::recordEdit(const std::uint8_t* before, const std::uint8_t* after,
                             std::size_t size) {
    m_history.record(m_state.SheetPath, before, after, size);
    updateEnabled();
}

void UndoActions::recordRewrite(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after) {
    m_history.record(m_state.SheetPath, std::move(before), std::move(after));
    updateEnabled();
}

void UndoActions::updateEnabled() {
    m_undoAction->setEnabled(m_history.canUndo());
    m_redoAction->setEnabled(m_history.canRedo());
}

}  // namespace ui
