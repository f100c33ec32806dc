#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "ui/editor/editor_context.h"

class QAction;
class QEvent;
class QPushButton;

namespace ui {

class EditorSettings;
class VariantBoard;

// Opens the variant board: the "Show variants…" button in the window's free area below the demo
// buttons, and Ctrl+Shift+V. The board is made when first opened and lives as long as the window.
class ShowVariants : public QObject {
    Q_OBJECT

public:
    // The board opens as `settings` last kept it, and keeps how it is left there.
    ShowVariants(EditorContext& context, EditorSettings& settings);
    ~ShowVariants() override;

    // Shows the board, brought to the front.
    void open();
    // The board, made now if it was not yet.
    VariantBoard& board();
    QPushButton& button() const { return *m_button; }
    // Offers `action` of the window on the board too, as VariantBoard::addCommand does, now or
    // when the board is made.
    void addBoardCommand(QAction& action, const char* buttonName);

protected:
    // The board closes with the window, so that it never stays on screen after it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorContext& m_context;
    EditorSettings& m_settings;
    QPushButton* m_button = nullptr;
    std::unique_ptr<VariantBoard> m_board;
    struct BoardCommand {
        QPointer<QAction> action;
        const char* buttonName;
    };
    std::vector<BoardCommand> m_boardCommands;
};

}  // namespace ui
