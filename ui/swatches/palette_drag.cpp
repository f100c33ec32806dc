#include "ui/swatches/palette_drag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "sheet/edit_cycle.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_variants.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/step_names.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

PaletteDrag::PaletteDrag(EditorContext& context) : QObject(&context.window), m_context(context) {
    for (SwatchPanel* panel : m_context.swatches.both()) {
        connect(panel, &SwatchPanel::mousePressed, this,
                [this, panel](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) {
                    m_context.run([&] { pressed(*panel, at); });
                });
        connect(panel, &SwatchPanel::mouseMoved, this,
                [this, panel](Qt::MouseButtons, Qt::KeyboardModifiers modifiers, QPoint at) {
                    moved(*panel, modifiers, at);
                });
        connect(panel, &SwatchPanel::mouseReleased, this,
                [this, panel](Qt::MouseButton, Qt::KeyboardModifiers modifiers, QPoint at) {
                    m_context.run([&] { released(*panel, modifiers, at); });
                });
    }
    // A change of the sheet or Esc ends the shown preview; the drag goes on showing nothing
    // until it moves.
    connect(&m_context.preview, &SheetPreview::ended, this, [this] { m_target.reset(); });
}

std::optional<int> PaletteDrag::paletteAt(const SwatchPanel& panel, QPoint point) {
    if (const auto row = SwatchPanel::paletteRowAt(point)) {
        return *row + panel.paletteOffset();
    }
    return std::nullopt;
}

sheet::SheetEdit PaletteDrag::dropChange(int target, bool swap) const {
    const int source = m_context.state.DragSource;
    return swap ? sheet::swapPalettesChange(sheet::PaletteIndex::fromIndex(source),
                                            sheet::PaletteIndex::fromIndex(target))
                : sheet::copyPaletteChange(sheet::PaletteIndex::fromIndex(source),
                                           sheet::PaletteIndex::fromIndex(target));
}

void PaletteDrag::pressed(const SwatchPanel& panel, QPoint point) {
    // Outside the grid DragSource keeps the value of the last press.
    if (const auto palette = paletteAt(panel, point)) {
        m_context.state.DragSource = static_cast<std::uint8_t>(*palette);
    }
    m_panel = &panel;
    m_target.reset();
    m_swap = false;
    // Ctrl pressed or let go during the drag changes what the drop does, without a move.
    qApp->installEventFilter(this);
}

void PaletteDrag::moved(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point) {
    if (m_panel != &panel) {
        return;
    }
    const std::optional<int> target = paletteAt(panel, point);
    const bool swap = modifiers.testFlag(Qt::ControlModifier);
    if (target == m_target && swap == m_swap && m_context.preview.active()) {
        return;
    }
    m_target = target;
    m_swap = swap;
    showPreview();
}

void PaletteDrag::showPreview() {
    if (!m_target || *m_target == m_context.state.DragSource) {
        stopPreview();
        return;
    }
    if (!m_context.preview.show(dropChange(*m_target, m_swap))) {
        m_target.reset();
    }
}

void PaletteDrag::stopPreview() {
    m_target.reset();
    m_context.preview.end();
}

void PaletteDrag::released(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers,
                           QPoint point) {
    if (m_panel != nullptr) {
        qApp->removeEventFilter(this);
        m_panel = nullptr;
    }
    m_swap = false;
    stopPreview();
    drop(panel, modifiers, point);
}

void PaletteDrag::drop(const SwatchPanel& panel, Qt::KeyboardModifiers modifiers, QPoint point) {
    if (const auto target = paletteAt(panel, point)) {
        m_context.state.DragTarget = static_cast<std::uint8_t>(*target);
        const bool swap = modifiers.testFlag(Qt::ControlModifier);
        const auto source = sheet::PaletteIndex::fromIndex(m_context.state.DragSource);
        const auto onto = sheet::PaletteIndex::fromIndex(*target);
        const NamedStep named(m_context.window, swap ? swapPalettesStep(source, onto)
                                                     : copyPaletteStep(source, onto));
        sheet::EditSheet(m_context.state, dropChange(*target, swap));
    }
    m_context.document.reread();
}

bool PaletteDrag::eventFilter(QObject* watched, QEvent* event) {
    if (m_panel != nullptr &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        const bool held = event->type() == QEvent::KeyPress;
        if (held != m_swap) {
            m_swap = held;
            if (m_target) {
                showPreview();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
