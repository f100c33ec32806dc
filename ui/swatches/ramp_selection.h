#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "ui/editor/editor_context.h"
#include "ui/swatches/swatch_menu.h"

namespace ui {

class SwatchPanel;

// Two entries of one palette picked on the swatches (a click, then a Shift+click) and outlined
// there; the swatch menu of that palette then offers "Ramp from colour a to colour b", which
// fills the entries between them with even steps in OKLab as one edit and is previewed while the
// menu entry is highlighted.
class RampSelection : public QObject {
    Q_OBJECT

public:
    explicit RampSelection(EditorContext& context);

    // The selection: a palette index (0-15) and its two entries (0-15) in the order picked.
    struct Ends {
        int palette;
        int first;
        std::optional<int> second;
    };
    std::optional<Ends> selection() const { return m_ends; }
    void clear();
    // Picks cell `cell` (0-127) of `panel` as a click would, and with `extend` as a Shift+click.
    void pickCell(const SwatchPanel& panel, int cell, bool extend);

    // The ramp of the selection; may throw sheet::SheetError.
    void ramp();
    // Shows the ramp in the view and the swatches, written to nothing.
    void preview();

private:
    // A press remembers its cell; only a release on that cell, with no move off it between the
    // two, picks it, so a palette drag leaves the selection as it was.
    struct Press {
        const SwatchPanel* panel;
        int cell;
        Qt::KeyboardModifiers modifiers;
    };
    void pressed(const SwatchPanel& panel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 QPoint point);
    void moved(const SwatchPanel& panel, QPoint point);
    void released(const SwatchPanel& panel, Qt::MouseButton button, QPoint point);
    void pick(const Press& press);
    void showMarks();
    std::vector<SwatchMenu::MenuEntry> menuEntries(QMenu& menu, int paletteIndex);

    EditorContext& m_context;
    std::optional<Ends> m_ends;
    std::optional<Press> m_press;
};

}  // namespace ui
