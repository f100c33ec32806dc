/*
 * Turns clicks on the swatch panels into a ramp selection. A left press on a filled swatch is kept
 * in m_press, and a move off that cell or onto the other panel drops it. A release on the same
 * cell picks it. Picking sets or extends m_ends, and its entries are marked on the swatches. Once
 * both ends exist, the swatch menu of their palette gets a ramp action: highlighting it previews
 * the ramp, and choosing it applies one edit.
 */
#include "ui/swatches/ramp_selection.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "sheet/edit_definitions.h"
#include "sheet/palette_variants.h"
#include "sheet/sheet_layout.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

RampSelection::RampSelection(EditorContext& context)
    : QObject(&context.window), m_context(context) {
    // Each lambda captures its own panel, so the handlers can tell a press on one panel from a
    // release on the other.
    for (SwatchPanel* panel : m_context.swatches.both()) {
        connect(panel, &SwatchPanel::mousePressed, this,
                [this, panel](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                    pressed(*panel, button, modifiers, at);
                });
        connect(panel, &SwatchPanel::mouseMoved, this,
                [this, panel](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) {
                    moved(*panel, at);
                });
        connect(panel, &SwatchPanel::mouseReleased, this,
                [this, panel](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
                    released(*panel, button, at);
                });
    }
    m_context.swatchMenu.addMenuExtension(
        [this](QMenu& shown, int paletteIndex) { return menuEntries(shown, paletteIndex); });
    // Closing the menu ends whatever preview is showing, since the highlighted action that started
    // it is gone.
    connect(&m_context.swatchMenu, &SwatchMenu::menuClosed, &m_context.preview, &SheetPreview::end);
    // Another sheet loaded: its entries are not the ones picked.
    connect(&m_context.document, &LoadedSheet::loaded, this, &RampSelection::clear);
}

void RampSelection::pressed(const SwatchPanel& panel, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers, QPoint point) {
    const auto cell = SwatchPanel::cellAt(point);
    // An empty swatch is no colour to ramp from.
    if (button != Qt::LeftButton || !cell ||
        !swatchFilled(m_context.document, panel.entryOf(*cell))) {
        // Any rejected press also forgets an earlier one, so a stale press cannot be picked by a
        // later release.
        m_press.reset();
        return;
    }
    m_press = Press{&panel, *cell, modifiers};
}

void RampSelection::moved(const SwatchPanel& panel, QPoint point) {
    // Leaving the pressed cell cancels the pick for good, even if the pointer comes back before
    // release.
    if (m_press && (m_press->panel != &panel || SwatchPanel::cellAt(point) != m_press->cell)) {
        m_press.reset();
    }
}

void RampSelection::released(const SwatchPanel& panel, Qt::MouseButton button, QPoint point) {
    // The press is consumed whatever the outcome, so a release with no fresh press picks nothing.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (button == Qt::LeftButton && press && press->panel == &panel &&
        SwatchPanel::cellAt(point) == press->cell) {
        pick(*press);
    }
}

void RampSelection::pick(const Press& press) {
    const int picked = press.panel->entryOf(press.cell);
    // entryOf gives an index across all palettes. With sixteen colours per palette, entry 37 is
    // palette 2, colour 5.
    const int palette = picked / sheet::kColoursPerPalette;
    const int entry = picked % sheet::kColoursPerPalette;
    // Shift extends the selection only within the same palette and onto a different entry.
    // Otherwise, including a Shift+click on the first end or in another palette, a new selection
    // starts with just that end. A further Shift+click replaces the second end.
    if (press.modifiers.testFlag(Qt::ShiftModifier) && m_ends && m_ends->palette == palette &&
        m_ends->first != entry) {
        m_ends->second = entry;
    } else {
        m_ends = Ends{palette, entry, std::nullopt};
    }
    showMarks();
}

void RampSelection::pickCell(const SwatchPanel& panel, int cell, bool extend) {
    pick({&panel, cell, extend ? Qt::ShiftModifier : Qt::NoModifier});
}

void RampSelection::clear() {
    m_ends.reset();
    showMarks();
}

void RampSelection::showMarks() {
    // The chosen ends, on whichever panel shows their palette.
    std::vector<int> entries;
    if (m_ends) {
        const int first = m_ends->palette * sheet::kColoursPerPalette;
        // `first` always exists and `second` only after a Shift pick, so one or two entries are
        // marked. With no selection the empty list clears the marks.
        for (const std::optional<int> end : {std::optional<int>(m_ends->first), m_ends->second}) {
            if (end) {
                entries.push_back(first + *end);
            }
        }
    }
    m_context.swatches.setMarkedEntries(entries);
}

std::vector<SwatchMenu::MenuEntry> RampSelection::menuEntries(QMenu& menu, int paletteIndex) {
    // The action appears only in the menu of the selected palette, and only once both ends are
    // chosen.
    if (!m_ends || !m_ends->second || m_ends->palette != paletteIndex) {
        return {};
    }
    QAction* action = menu.addAction(
        QString::fromStdString(sheet::edits::rampMenuText(m_ends->first, *m_ends->second)));
    // hovered fires when the action is highlighted, so the preview shows before any click.
    connect(action, &QAction::hovered, this, &RampSelection::preview);
    // Another entry highlighted: the ramp is no longer what a click would do.
    connect(&menu, &QMenu::hovered, this, [this, action](QAction* highlighted) {
        if (highlighted != action) {
            m_context.preview.end();
        }
    });
    return {{action, [this] { ramp(); }}};
}

void RampSelection::preview() {
    // Nothing to preview without both ends.
    if (!m_ends || !m_ends->second) {
        return;
    }
    m_context.preview.show(sheet::rampPaletteChange(sheet::PaletteIndex::fromIndex(m_ends->palette),
                                                    m_ends->first, *m_ends->second));
}

void RampSelection::ramp() {
    // The selection may have been cleared by a load after the menu was built; then nothing is
    // written.
    if (!m_ends || !m_ends->second) {
        return;
    }
    const sheet::PaletteIndex palette = sheet::PaletteIndex::fromIndex(m_ends->palette);
    m_context.document.apply(sheet::edits::rampPalette(palette, m_ends->first, *m_ends->second));
}

}  // namespace ui
