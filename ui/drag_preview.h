#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "ui/sheet_preview.h"

namespace ui {

class SwatchPanel;

// While a palette is dragged within its swatch panel, the palette under the pointer shows the
// dragged palette's colours and the view shows the sheet with them, as the drop would write it;
// with Ctrl held the two palettes show each other's colours, as the swapping drop would. Outside
// the grid, and after the release, nothing is shown changed.
class DragPreview : public QObject {
    Q_OBJECT

public:
    DragPreview(SheetPreview& preview, SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches,
                QObject* parent);

    // The palette index (0-15) whose drop is previewed, or nothing.
    std::optional<int> previewedTarget() const { return m_target; }
    bool swapping() const { return m_swap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(const SwatchPanel& panel, Qt::MouseButton button, QPoint point);
    void moved(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point);
    void released();
    void update();

    SheetPreview& m_preview;
    // The panel and palette index of the press, while the button is held.
    const SwatchPanel* m_panel = nullptr;
    int m_source = 0;
    std::optional<int> m_target;
    bool m_swap = false;
};

}  // namespace ui
