#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "sheet/sheet_edit.h"
#include "ui/editor/editor_context.h"

namespace ui {

class SwatchPanel;

// A palette dragged onto another within one swatch panel: the press picks DragSource, the
// release DragTarget, and the drop copies the source's sixteen colours over the target's, or with
// Ctrl held swaps the two. While the button is held the sheet and the swatches show what the drop
// would write. The one set of rules for both:
//   - any mouse button drags;
//   - a press outside the grid keeps the source of the last press, and a drop then copies from it;
//   - a drop outside the grid (over the other panel, say) writes nothing, and the swatches are
//     drawn again in every case;
//   - a palette dropped on itself is written back unchanged, and has nothing to preview.
class PaletteDrag : public QObject {
    Q_OBJECT

public:
    explicit PaletteDrag(EditorContext& context);

    // The edit a drop of DragSource on palette index `target` (0-15) writes: a swap with
    // `swap`, else a copy.
    sheet::SheetEdit dropChange(int target, bool swap) const;

    // The palette index whose drop is previewed, or nothing.
    std::optional<int> previewedTarget() const { return m_target; }
    bool swapping() const { return m_swap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The palette index under a panel-relative point, or nothing outside the grid.
    static std::optional<int> paletteAt(const SwatchPanel& panel, QPoint point);
    void pressed(const SwatchPanel& panel, QPoint point);
    void moved(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point);
    void released(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point);
    void drop(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point);
    void showPreview();
    void stopPreview();

    EditorContext& m_context;
    // The panel of the press, while a button is held.
    const SwatchPanel* m_panel = nullptr;
    std::optional<int> m_target;
    bool m_swap = false;
};

}  // namespace ui
