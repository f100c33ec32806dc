#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "sheet/undo_history.h"
#include "ui/editor/editor_context.h"

class QAction;

namespace ui {

// Undo and redo of the window's edits, as two actions of the window with the platform's keys
// (and both Ctrl+Y and Ctrl+Shift+Z for redo), each enabled while the history has a step for it.
// Every edit reaches the history through recordEdit(), which the document's edited signal calls
// for each one; what an undo or a redo writes goes back to the document. The actions name the
// step they would take ("Undo Copy palette 3 to 8"): a command names its edit with a NamedStep
// while it runs.
class UndoActions : public QObject {
    Q_OBJECT

public:
    explicit UndoActions(EditorContext& context);

    UndoActions(const UndoActions&) = delete;
    UndoActions& operator=(const UndoActions&) = delete;

    // Each may throw sheet::SheetError; the actions run them through the handler runner.
    void undo();
    void redo();
    // A sheet was loaded: nothing is left to undo.
    void sheetLoaded();
    // An edit turned the loaded file's `before` into `after` (`size` bytes each): one step.
    void recordEdit(const std::uint8_t* before, const std::uint8_t* after, std::size_t size);
    // The window rewrote the loaded file from `before` to `after` outside an edit (as a Sheet,
    // which changes its length): one step, whose undo brings back the exact earlier bytes.
    void recordRewrite(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after);
    // Another program changed the loaded file from `before` to `after`: one step named `label`,
    // whose undo brings back the window's bytes and whose redo the other program's.
    void recordOutsideChange(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after,
                             const QString& label);

    // The name the next recorded step takes, until clearStepName(); see NamedStep.
    void setStepName(const QString& name) { m_stepName = name; }
    void clearStepName() { m_stepName.clear(); }

    const sheet::UndoHistory& history() const { return m_history; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }

private:
    // Runs one step of the history, then enables the actions from it whether or not it threw.
    void step(sheet::UndoHistory::Direction direction);
    // Enables the actions from the history and names the steps they would take.
    void updateEnabled();

    EditorContext& m_context;
    sheet::UndoHistory m_history;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QString m_stepName;
};

// While it lives, the edits that the undo actions of `window` record are named `name`: a command
// holds one around the edit it writes, which may throw.
class NamedStep {
public:
    NamedStep(const QObject& window, const QString& name);
    ~NamedStep();

    NamedStep(const NamedStep&) = delete;
    NamedStep& operator=(const NamedStep&) = delete;

private:
    UndoActions* m_actions;
};

}  // namespace ui
