#include "ui/new_variant.h"

#include <QMenu>
#include <QWidget>

#include "sheet/edit_cycle.h"
#include "sheet/palette_variants.h"
#include "ui/variant_dialog.h"

namespace ui {

NewVariant::NewVariant(QWidget& window, sheet::WorkingState& state, SwatchMenu& menu,
                       SheetPreview& preview, std::function<void()> refresh)
    : QObject(&window),
      m_window(window),
      m_state(state),
      m_preview(preview),
      m_refresh(std::move(refresh)),
      m_runner([](VariantDialog& dialog) { return dialog.exec(); }) {
    menu.addMenuExtension([this](QMenu& shown, int paletteIndex) {
        QAction* action = shown.addAction(tr("New variant of palette %1…").arg(paletteIndex + 1));
        return std::vector<SwatchMenu::MenuEntry>{
            {action, [this, paletteIndex] { makeVariant(paletteIndex); }}};
    });
}

void NewVariant::setDialogRunner(DialogRunner runner) {
    m_runner = std::move(runner);
}

void NewVariant::preview(const VariantDialog& dialog) {
    m_preview.show(sheet::shiftPaletteChange(dialog.sourceIndex(), dialog.targetIndex(),
                                             dialog.shift(), dialog.firstEntry(),
                                             dialog.lastEntry()));
}

void NewVariant::makeVariant(int paletteIndex) {
    sheet::requireLoaded(m_state);
    if (!m_runner) {
        return;
    }
    VariantDialog dialog(paletteIndex, &m_window);
    connect(&dialog, &VariantDialog::changed, this, [this, &dialog] { preview(dialog); });
    const int result = m_runner(dialog);
    m_preview.end();
    if (result != QDialog::Accepted) {
        return;
    }
    sheet::ShiftPalette(m_state, paletteIndex, dialog.targetIndex(), dialog.shift(),
                        dialog.firstEntry(), dialog.lastEntry());
    m_refresh();
}

}  // namespace ui
