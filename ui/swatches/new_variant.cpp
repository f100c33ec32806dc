#include "ui/swatches/new_variant.h"
#include "ui/document/loaded_sheet.h"

#include <QMenu>
#include <QWidget>

#include "sheet/edit_cycle.h"
#include "sheet/edit_definitions.h"
#include "sheet/palette_variants.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/swatch_menu.h"

namespace ui {

NewVariant::NewVariant(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_runner([](VariantDialog& dialog) { return dialog.exec(); }) {
    m_context.swatchMenu.addMenuExtension([this](QMenu& shown, int paletteIndex) {
        QAction* action = shown.addAction(QString::fromStdString(
            sheet::edits::newVariantMenuText(sheet::PaletteIndex::fromIndex(paletteIndex))));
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
    m_context.document.apply(sheet::edits::shiftPalette(source, dialog.target(), dialog.shift(),
                                                        dialog.firstEntry(), dialog.lastEntry()));
}

}  // namespace ui
