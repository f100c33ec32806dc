/*
 * Adds a "Swap with palette…" entry to every swatch menu. Choosing it asks the chooser for a
 * second palette number and exchanges the two palettes' colours. The chooser starts as
 * askPalette's number dialog and can be replaced through setPaletteChooser.
 */
#include "ui/swatches/palette_swap.h"

#include <QInputDialog>
#include <QMenu>
#include <QWidget>

#include "sheet/edit_cycle.h"
#include "sheet/palette_variants.h"
#include "sheet/sheet_layout.h"
#include "ui/document/step_names.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_menu.h"

namespace ui {

namespace {

// The default offered is palette 2 when swapping palette 1 and palette 1 otherwise, so it never
// equals `number`. The dialog keeps input within 1..kPaletteCount, and Cancel gives nothing.
std::optional<int> askPalette(QWidget* parent, int number) {
    bool ok = false;
    const int other = QInputDialog::getInt(parent, QObject::tr("Swap palettes"),
                                           QObject::tr("Swap palette %1 with palette:").arg(number),
                                           number == 1 ? 2 : 1, 1, sheet::kPaletteCount, 1, &ok);
    return ok ? std::optional<int>(other) : std::nullopt;
}

}  // namespace

PaletteSwap::PaletteSwap(EditorContext& context)
    : QObject(&context.window), m_context(context), m_chooser(askPalette) {
    // The extension runs each time a swatch menu is shown, adding the action to that menu and
    // binding it to the palette the menu was opened for.
    m_context.swatchMenu.addMenuExtension([this](QMenu& shown, int paletteIndex) {
        QAction* swap = shown.addAction(tr("Swap with palette…"));
        return std::vector<SwatchMenu::MenuEntry>{
            {swap, [this, paletteIndex] { swapWithChosen(paletteIndex); }}};
    });
}

void PaletteSwap::setPaletteChooser(PaletteChooser chooser) {
    m_chooser = std::move(chooser);
}

void PaletteSwap::swapWithChosen(int paletteIndex) {
    sheet::requireLoaded(m_context.state);
    // With an empty chooser the menu entry does nothing.
    if (!m_chooser) {
        return;
    }
    // The chooser works in 1-based palette numbers, so the index is passed plus one and the answer
    // is read with fromNumber. Palette index 3, for example, is offered as palette 4.
    const std::optional<int> other = m_chooser(&m_context.window, paletteIndex + 1);
    if (!other) {
        return;
    }
    const sheet::PaletteIndex first = sheet::PaletteIndex::fromIndex(paletteIndex);
    const sheet::PaletteIndex second = sheet::PaletteIndex::fromNumber(*other);
    // Built before SwapPalettes and alive until the method returns, so the swap runs inside its
    // scope.
    const NamedStep named(m_context.window, swapPalettesStep(first, second));
    sheet::SwapPalettes(m_context.state, first, second);
}

}  // namespace ui
