/*
 * Makes the swatch panels usable from the keyboard by filtering their events. Each panel takes
 * strong focus, joins the tab chain after the old portrait box, and keeps a focused cell that
 * fitFocus keeps valid as the document changes. Keys on that cell are passed to the shared
 * features: palette copy and paste, colour editing and ramp picking. Moving the focus shows the
 * cell's tooltip and a preview. m_previewing records whether the current preview was started here;
 * the preview's ended signal clears it.
 */
#include "ui/swatches/swatch_keyboard.h"
#include "ui/editor/tip_text.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/colour_edit.h"
#include "ui/swatches/hover_text.h"
#include "ui/swatches/palette_copy.h"
#include "ui/swatches/ramp_selection.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"
#include "ui/swatches/usage_highlight.h"

namespace ui {

namespace {

// Highest cell index in a panel, the bound for Down moves.
constexpr int kLastCell = SwatchPanel::kEntriesPerPanel - 1;

// The palette index (0-15) that cell `cell` (0-127) of `panel` belongs to.
int paletteOf(const SwatchPanel& panel, int cell) {
    // Reads the palette row at the centre of the cell's rectangle and adds the index of the
    // panel's first palette.
    return panel.paletteOffset() + *SwatchPanel::paletteRowAt(SwatchPanel::cellRect(cell).center());
}

// The cell an arrow key moves to from `cell`, staying within the panel; `cell` itself at an edge.
int cellAfter(int cell, int key) {
    // Moves stop at the panel's edges instead of wrapping. Right from the last column, Up from the
    // first row and Down from the last row all return `cell` unchanged.
    const int column = cell % SwatchPanel::kCellsPerRow;
    switch (key) {
        case Qt::Key_Left:
            return column > 0 ? cell - 1 : cell;
        case Qt::Key_Right:
            return column < SwatchPanel::kCellsPerRow - 1 ? cell + 1 : cell;
        case Qt::Key_Up:
            return cell >= SwatchPanel::kCellsPerRow ? cell - SwatchPanel::kCellsPerRow : cell;
        case Qt::Key_Down:
            return cell + SwatchPanel::kCellsPerRow <= kLastCell ? cell + SwatchPanel::kCellsPerRow
                                                                 : cell;
        default:
            return cell;
    }
}

}  // namespace

SwatchKeyboard::SwatchKeyboard(EditorContext& context, Features features)
    : QObject(&context.window), m_context(context), m_features(features) {
    // The tab chain starts at the old portrait box, when there is one, then runs through the
    // panels in the order both() gives.
    QWidget* previous = context.controls.oldPortraitBox;
    for (SwatchPanel* panel : m_context.swatches.both()) {
        panel->setFocusPolicy(Qt::StrongFocus);
        panel->installEventFilter(this);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, panel);
        }
        previous = panel;
    }
    // Cleared however the preview ended, so a later endPreview does not end a preview this feature
    // did not start.
    connect(&m_context.preview, &SheetPreview::ended, this, [this] { m_previewing = false; });
    // A file whose table does not reach a panel leaves it no cell to work on.
    connect(&m_context.document, &LoadedSheet::changed, this, [this] {
        for (SwatchPanel* panel : m_context.swatches.both()) {
            fitFocus(*panel);
        }
    });
}

bool SwatchKeyboard::eventFilter(QObject* watched, QEvent* event) {
    SwatchPanel* panel = m_context.swatches.panelOf(watched);
    // Events whose watched object is not itself a SwatchPanel are passed on untouched.
    if (panel == nullptr || qobject_cast<SwatchPanel*>(watched) == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            // The focused cell is fitted before previewing, since the document may have changed
            // while the panel lacked focus.
            fitFocus(*panel);
            // A click's own previews go first.
            if (panel->focusedCell() &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
                preview(*panel);
            }
            break;
        case QEvent::FocusOut:
            // Focus lost to a popup, such as the swatch menu, keeps the preview showing.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                endPreview();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (const auto cell =
                    SwatchPanel::cellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                cell && showsEntries(*panel)) {
                // A click moves the focused cell only on a panel that shows entries. The filter
                // still returns false, so the press reaches the panel.
                panel->setFocusedCell(*cell);
            }
            break;
        case QEvent::ShortcutOverride:
            // Esc also ends a preview, whose key comes before the panel's.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // The override is not accepted, so any Esc shortcut still runs after the taken
                // palette is forgotten.
                m_features.copy.forget();
            }
            break;
        case QEvent::KeyPress:
            return keyPressed(*panel, *static_cast<QKeyEvent*>(event));
        default:
            break;
    }
    return false;
}

bool SwatchKeyboard::showsEntries(const SwatchPanel& panel) const {
    return swatchFilled(m_context.document, panel.entryOf(0));
}

void SwatchKeyboard::fitFocus(SwatchPanel& panel) {
    panel.setFocusedCell(showsEntries(panel) ? std::optional(panel.focusedCell().value_or(0))
                                             : std::nullopt);
}

bool SwatchKeyboard::keyPressed(SwatchPanel& panel, const QKeyEvent& key) {
    // The cell is refitted first; on a panel showing no entries, the key goes on unhandled.
    fitFocus(panel);
    if (!panel.focusedCell()) {
        return false;
    }
    const int cell = *panel.focusedCell();
    const int palette = paletteOf(panel, cell);
    if (key.matches(QKeySequence::Copy)) {
        m_features.copy.take(palette);
        // The preview is shown again so the tooltip and paste preview reflect the palette just
        // taken.
        preview(panel);
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        // The preview ends before the paste writes, so the sheet shows the written colours rather
        // than the preview.
        endPreview();
        m_context.run([this, palette] { m_features.copy.paste(palette); });
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Shift and keypad flags are allowed, since keypad arrows carry KeypadModifier. Any
            // other modifier, such as Ctrl, leaves the key to others.
            if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
                return false;
            }
            moveFocus(panel, cellAfter(cell, key.key()));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            endPreview();
            {
                ColourEdit& edit = m_features.colourEdit;
                // The absolute entry of the cell is edited, the same entry a double click on it
                // edits.
                const int entry = panel.entryOf(cell);
                m_context.run([&edit, entry] { edit.editColour(entry); });
            }
            return true;
        case Qt::Key_Space:
            // Going through pickCell applies the ramp's Shift rules, so Shift+Space extends only
            // within the same palette.
            m_features.ramp.pickCell(panel, cell, key.modifiers().testFlag(Qt::ShiftModifier));
            return true;
        case Qt::Key_Escape:
            m_features.copy.forget();
            endPreview();
            return true;
        default:
            return false;
    }
}

void SwatchKeyboard::moveFocus(SwatchPanel& panel, int cell) {
    panel.setFocusedCell(cell);
    // The dashed cue is turned on only here, by arrow-key moves.
    panel.setFocusCueShown(true);
    preview(panel);
}

void SwatchKeyboard::preview(SwatchPanel& panel) {
    // Any earlier preview from this feature ends first, so moving between cells never leaves an
    // old highlight behind.
    endPreview();
    const int cell = *panel.focusedCell();
    const QRect area = SwatchPanel::cellRect(cell);
    if (const auto text = m_features.hover.swatchToolTip(panel, area.center())) {
        showWrappedTip(panel.mapToGlobal(area.center()), *text, &panel, area);
    }
    // A paste preview for the taken palette comes first. Only without one is the usage highlight
    // tried, and its result says whether a preview is now showing.
    if (m_features.copy.previewPaste(paletteOf(panel, cell))) {
        m_previewing = true;
    } else {
        m_previewing = m_features.usage.highlight(panel.entryOf(cell), false);
    }
}

void SwatchKeyboard::endPreview() {
    // Only a preview this feature started is ended, so one begun elsewhere stays.
    if (m_previewing) {
        m_context.preview.end();
    }
}

}  // namespace ui
