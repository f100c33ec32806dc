#include "ui/swatches/palette_copy.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <cstdint>

#include "sheet/edit_cycle.h"
#include "sheet/palette_edits.h"
#include "sheet/sheet_layout.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/step_names.h"
#include "ui/document/undo_actions.h"

namespace ui {

namespace {

sheet::SheetEdit copyChange(int source, int target) {
    return sheet::copyPaletteChange(sheet::PaletteIndex::fromIndex(source),
                                    sheet::PaletteIndex::fromIndex(target));
}

}  // namespace

PaletteCopy::PaletteCopy(EditorContext& context) : QObject(&context.window), m_context(context) {
    connect(&m_context.swatchMenu, &SwatchMenu::menuClosed, this,
            [this] { m_context.preview.end(); });
    m_context.swatchMenu.addMenuExtension(
        [this](QMenu& menu, int paletteIndex) { return menuEntries(menu, paletteIndex); });
    // The palette taken belongs to the sheet it was taken from.
    connect(&m_context.document, &LoadedSheet::loaded, this, &PaletteCopy::forget);
}

void PaletteCopy::copy(int source, int target) {
    m_context.document.requireSheet();
    const NamedStep named(m_context.window,
                          copyPaletteStep(sheet::PaletteIndex::fromIndex(source),
                                          sheet::PaletteIndex::fromIndex(target)));
    sheet::EditSheet(m_context.state, copyChange(source, target));
}

void PaletteCopy::paste(int target) {
    if (m_taken) {
        copy(*m_taken, target);
    }
}

bool PaletteCopy::previewPaste(int target) {
    return m_taken && *m_taken != target && m_context.preview.show(copyChange(*m_taken, target));
}

std::vector<SwatchMenu::MenuEntry> PaletteCopy::menuEntries(QMenu& menu, int paletteIndex) {
    QMenu* targets = menu.addMenu(tr("Copy palette %1 to").arg(paletteIndex + 1));
    std::vector<SwatchMenu::MenuEntry> entries;
    for (int target = 0; target < sheet::kPaletteCount; ++target) {
        QAction* action = targets->addAction(tr("Palette %1").arg(target + 1));
        // A palette copied onto itself changes nothing.
        action->setEnabled(target != paletteIndex);
        // Highlighted, the entry shows what it would write; the menu closing ends that.
        connect(action, &QAction::hovered, this, [this, paletteIndex, target] {
            m_context.preview.show(copyChange(paletteIndex, target));
        });
        entries.push_back({action, [this, paletteIndex, target] { copy(paletteIndex, target); }});
    }
    return entries;
}

}  // namespace ui
