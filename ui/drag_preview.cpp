/*
 * Previews what dropping one palette row on another would do while it is dragged across either
 * swatch panel. A left press on a palette row starts the drag and records the source palette and
 * the panel. Moves over that same panel pick the target and ask SheetPreview to show the copy, or
 * with Ctrl the swap. Release ends the drag and its preview. While the drag lasts, an
 * application-wide event filter watches Ctrl so the preview switches without a move.
 */
#include "ui/drag_preview.h"

#include <QApplication>
#include <QKeyEvent>

#include "sheet/palette_edits.h"
#include "sheet/palette_variants.h"
#include "ui/swatch_panel.h"

namespace ui {

DragPreview::DragPreview(SheetPreview& preview, SwatchPanel& spriteSwatches,
                         SwatchPanel& portraitSwatches, QObject* parent)
    : QObject(parent), m_preview(preview) {
    // Both panels share the handlers; m_panel tells which one the drag began on.
    for (SwatchPanel* panel : {&spriteSwatches, &portraitSwatches}) {
        connect(panel, &SwatchPanel::mousePressed, this,
                [this, panel](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
                    pressed(*panel, button, at);
                });
        connect(panel, &SwatchPanel::mouseMoved, this,
                [this, panel](Qt::MouseButtons, Qt::KeyboardModifiers modifiers, QPoint at) {
                    moved(*panel, modifiers, at);
                });
        connect(panel, &SwatchPanel::mouseReleased, this,
                [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { released(); });
    }
    // A reload or Esc ends the shown preview; the drag goes on showing nothing until it moves.
    connect(&m_preview, &SheetPreview::ended, this, [this] { m_target.reset(); });
}

void DragPreview::pressed(const SwatchPanel& panel, Qt::MouseButton button, QPoint point) {
    const auto row = SwatchPanel::paletteRowAt(point);
    if (button != Qt::LeftButton || !row) {
        return;
    }
    m_panel = &panel;
    // The panel's offset turns the row into a sheet palette: row 2 with offset 8 is palette 10.
    m_source = *row + panel.paletteOffset();
    m_target.reset();
    m_swap = false;
    // Ctrl pressed or let go during the drag changes what the drop does, without a move.
    qApp->installEventFilter(this);
}

void DragPreview::moved(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point) {
    // Moves while no drag is under way, or over the other panel, change nothing.
    if (m_panel != &panel) {
        return;
    }
    m_swap = modifiers.testFlag(Qt::ControlModifier);
    const auto row = SwatchPanel::paletteRowAt(point);
    const std::optional<int> target =
        row ? std::optional<int>(*row + panel.paletteOffset()) : std::nullopt;
    // Recomputing the same target is skipped, but after the preview ended, by reload or Esc, the
    // same target is shown again.
    if (target == m_target && m_preview.active()) {
        return;
    }
    m_target = target;
    update();
}

void DragPreview::update() {
    // Off the rows, or back on the source palette, the drop would do nothing, so nothing is
    // previewed.
    if (!m_target || *m_target == m_source) {
        m_preview.end();
        m_target.reset();
        return;
    }
    // The drop's own edits: Ctrl swaps the two palettes, a plain drop copies one over the other.
    const bool shown =
        m_preview.show(m_swap ? sheet::swapPalettesChange(m_source, *m_target)
                              : sheet::copyPaletteChange(static_cast<std::uint8_t>(m_source),
                                                         static_cast<std::uint8_t>(*m_target)));
    // With no preview shown, the next move, even to this same row, tries again.
    if (!shown) {
        m_target.reset();
    }
}

void DragPreview::released() {
    // Releases that end no drag leave the filter and the preview alone.
    if (m_panel == nullptr) {
        return;
    }
    qApp->removeEventFilter(this);
    m_panel = nullptr;
    m_target.reset();
    m_swap = false;
    m_preview.end();
}

bool DragPreview::eventFilter(QObject* watched, QEvent* event) {
    if (m_panel != nullptr &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        // Only Ctrl's own key press and release reach here, so every other key leaves the mode as
        // it is.
        const bool held = event->type() == QEvent::KeyPress;
        // Auto-repeated presses do not change the mode, so they redraw nothing.
        if (held != m_swap) {
            m_swap = held;
            if (m_target) {
                update();
            }
        }
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
