/*
 * Builds the window's Undo and Redo actions and keeps their enabled state and text in step with
 * the history. Each action runs its command through the context's handler runner, so a refusal is
 * reported there. Any change of the document refreshes the actions, and so does each undo or redo,
 * even one that throws.
 */
#include "ui/document/undo_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "ui/document/loaded_sheet.h"
#include "ui/editor/window_action.h"

namespace ui {

namespace {

// The platform's keys for `standard`, and `extra` where the platform lacks it.
QList<QKeySequence> keysFor(QKeySequence::StandardKey standard,
                            std::initializer_list<QKeySequence> extra) {
    // The platform may bind fewer keys than wanted, or none at all.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : extra) {
        // Extras the platform already binds are skipped, so no key is listed twice.
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    return keys;
}

// A window action with several keys, which runs `command` through the handler runner.
QAction* addAction(QWidget& window, const char* name, const QString& text,
                   const QList<QKeySequence>& keys, const HandlerRunner& run,
                   const std::function<void()>& command) {
    // It is created with no key; setShortcuts then gives it the whole list.
    QAction* action = addWindowAction(window, name, text, {});
    action->setShortcuts(keys);
    // run and command are captured by value. The window is the context, so the connection ends
    // with the window.
    QObject::connect(action, &QAction::triggered, &window, [run, command] { run(command); });
    return action;
}

}  // namespace

UndoActions::UndoActions(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_undoAction(addAction(context.window, "undoAction", tr("Undo"),
                             keysFor(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
                             context.run, [this] { undo(); })),
      m_redoAction(
          addAction(context.window, "redoAction", tr("Redo"),
                    keysFor(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
                    context.run, [this] { redo(); })) {
    // Every change of the document, a load among them, may change what can be undone.
    connect(&context.document, &LoadedSheet::changed, this, &UndoActions::updateEnabled);
    // Sets the state once at construction, before any change signal can arrive.
    updateEnabled();
}

void UndoActions::undo() {
    step(sheet::UndoHistory::Direction::Back);
}

void UndoActions::redo() {
    step(sheet::UndoHistory::Direction::Forward);
}

const sheet::UndoHistory& UndoActions::history() const {
    return m_context.document.core().history();
}

void UndoActions::step(sheet::UndoHistory::Direction direction) {
    sheet::SheetDocument& document = m_context.document.core();
    try {
        if (direction == sheet::UndoHistory::Direction::Back) {
            document.undo();
        } else {
            document.redo();
        }
    } catch (...) {
        updateEnabled();
        throw;
    }
    updateEnabled();
}

void UndoActions::updateEnabled() {
    m_undoAction->setEnabled(history().canUndo());
    m_redoAction->setEnabled(history().canRedo());
    // An unnamed step leaves the plain verb: "Undo" rather than "Undo Copy palette 3 to 8".
    const auto named = [](const QString& verb, const std::string& name) {
        return name.empty() ? verb : verb + QLatin1Char(' ') + QString::fromStdString(name);
    };
    m_undoAction->setText(named(tr("Undo"), history().undoName()));
    m_redoAction->setText(named(tr("Redo"), history().redoName()));
}

}  // namespace ui
