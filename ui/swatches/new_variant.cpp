#include "ui/swatches/new_variant.h"

#include <QMenu>
#include <QWidget>

#include "sheet/edit_cycle.h"
#include "sheet/palette_variants.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/step_names.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_menu.h"

namespace ui {

NewVariant::NewVariant(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_runner([](VariantDialog& dialog) { return dialog.exec(); }) {
    m_context.swatchMenu.addMenuExtension([this](QMenu& shown, int paletteIndex) {
        QAction* action = shown.addAction(tr("New variant of palette %1…").arg(paletteIndex + 1));
        return std::vector<SwatchMenu::MenuEntry>{
            {action, [this, paletteIndex] { makeVariant(paletteIndex); }}};
    });
}

void NewVariant::setDialogRunner(DialogRunner runner) {
    m_runner = std::move(runner);
}

void NewVariant::preview(const VariantDialog& dialog) {
    m_context.preview.show(sheet::shiftPaletteChange(
        dialog.source(), dialog.target(), dialog.shift(), dialog.firstEntry(), dialog.lastEntry()));
}

void NewVariant::makeVariant(int paletteIndex) {
    sheet::requireLoaded(m_context.state);
    if (!m_runner) {
        return;
    }
    const sheet::PaletteIndex source = sheet::PaletteIndex::fromIndex(paletteIndex);
    VariantDialog dialog(source, &m_context.window);
    connect(&dialog, &VariantDialog::changed, this, [this, &dialog] { preview(dialog); });
    const int result = m_runner(dialog);
    m_context.preview.end();
    if (result != QDialog::Accepted) {
        return;
    }
    const NamedStep named(m_context.window, variantStep(source, dialog.target()));
    sheet::ShiftPalette(m_context.state, source, dialog.target(), dialog.shift(),
                        dialog.firstEntry(), dialog.lastEntry());
}

}  // namespace ui
