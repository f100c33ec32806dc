#pragma once

#include <QObject>

#include "sheet/undo_history.h"
#include "ui/editor/editor_context.h"

class QAction;

namespace ui {

// Undo and redo of the window's edits, as two actions of the window with the platform's keys
// (and both Ctrl+Y and Ctrl+Shift+Z for redo), each enabled while the history has a step for it.
// The history is the core document's, which records every edit, rewrite and outside change with
// its label and runs the undo and the redo; the actions name the step they would take ("Undo
// Copy palette 3 to 8") and follow every change of the document.
class UndoActions : public QObject {
    Q_OBJECT

public:
    explicit UndoActions(EditorContext& context);

    UndoActions(const UndoActions&) = delete;
    UndoActions& operator=(const UndoActions&) = delete;

    // Each may throw sheet::SheetError; the actions run them through the handler runner.
    void undo();
    void redo();
    const sheet::UndoHistory& history() const;
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }

private:
    // Runs one step of the history, then enables the actions from it whether or not it threw.
    void step(sheet::UndoHistory::Direction direction);
    // Enables the actions from the history and names the steps they would take.
    void updateEnabled();

    EditorContext& m_context;
    QAction* m_undoAction;
    QAction* m_redoAction;
};

}  // namespace ui
