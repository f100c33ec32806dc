#include "ui/document/undo_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "ui/document/loaded_sheet.h"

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

UndoActions::UndoActions(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_undoAction(addAction(context.window, tr("Undo"),
                             keysFor(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
                             context.run, [this] { undo(); })),
      m_redoAction(
          addAction(context.window, tr("Redo"),
                    keysFor(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
                    context.run, [this] { redo(); })) {
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    connect(&context.document, &LoadedSheet::loaded, this, &UndoActions::sheetLoaded);
    connect(&context.document, &LoadedSheet::edited, this, &UndoActions::recordEdit);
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
        moved = m_history.step(m_context.state, direction);
    } catch (...) {
        updateEnabled();
        throw;
    }
    updateEnabled();
    if (moved) {
        m_context.document.takeWritten(m_history.lastWritten());
    }
}

void UndoActions::sheetLoaded() {
    m_history.clear();
    updateEnabled();
}

void UndoActions::recordEdit(const std::uint8_t* before, const std::uint8_t* after,
                             std::size_t size) {
    m_history.record(m_context.state.SheetPath, before, after, size, m_stepName.toStdString());
    updateEnabled();
}

void UndoActions::recordRewrite(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after) {
    m_history.record(m_context.state.SheetPath, std::move(before), std::move(after),
                     tr("Rewrite as a standard sheet").toStdString());
    updateEnabled();
}

void UndoActions::recordOutsideChange(std::vector<std::uint8_t> before,
                                      std::vector<std::uint8_t> after, const QString& label) {
    m_history.record(m_context.state.SheetPath, std::move(before), std::move(after),
                     label.toStdString());
    updateEnabled();
}

void UndoActions::updateEnabled() {
    m_undoAction->setEnabled(m_history.canUndo());
    m_redoAction->setEnabled(m_history.canRedo());
    const auto named = [](const QString& verb, const std::string& name) {
        return name.empty() ? verb : verb + QLatin1Char(' ') + QString::fromStdString(name);
    };
    m_undoAction->setText(named(tr("Undo"), m_history.undoName()));
    m_redoAction->setText(named(tr("Redo"), m_history.redoName()));
}

NamedStep::NamedStep(const QObject& window, const QString& name)
    : m_actions(window.findChild<UndoActions*>()) {
    if (m_actions != nullptr) {
        m_actions->setStepName(name);
    }
}

NamedStep::~NamedStep() {
    if (m_actions != nullptr) {
        m_actions->clearStepName();
    }
}

}  // namespace ui
