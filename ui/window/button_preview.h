#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "sheet/sheet_edit.h"
#include "ui/editor/editor_context.h"

class QAbstractButton;
class QTimer;

namespace ui {

// The sheet as a button's click would write it, shown while the pointer rests on the button
// (after the style's tooltip delay) or while the button has keyboard focus. The preview ends when
// the pointer leaves, the focus moves on or the button is pressed.
class ButtonPreview : public QObject {
    Q_OBJECT

public:
    // One button and the change its click writes, made when the preview is shown.
    struct Entry {
        QAbstractButton* button;
        std::function<sheet::SheetEdit()> edit;
    };

    ButtonPreview(EditorContext& context, std::vector<Entry> entries);

    // Shows the preview of the entry for `button` at once; the hover delay runs this.
    void showFor(QAbstractButton* button);
    // The button whose preview is shown, or nullptr.
    QAbstractButton* shownFor() const { return m_shown; }
    // How long the pointer rests on a button before its preview shows, in milliseconds.
    static int hoverDelay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Entry* entryFor(const QObject* button) const;
    void stop();

    SheetPreview& m_preview;
    std::vector<Entry> m_entries;
    QTimer* m_delay;
    QAbstractButton* m_waiting = nullptr;
    QAbstractButton* m_shown = nullptr;
};

}  // namespace ui
