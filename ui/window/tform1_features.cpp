// The window's features beyond its buttons, each a child object of the window that takes the
// editor's context and finds the others through it or through signals.
#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <vector>

#include "ui/board/show_variants.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/load_notice.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/editor_context.h"
#include "ui/swatches/colour_edit.h"
#include "ui/swatches/hover_text.h"
#include "ui/swatches/new_variant.h"
#include "ui/swatches/palette_copy.h"
#include "ui/swatches/palette_drag.h"
#include "ui/swatches/palette_file_drop.h"
#include "ui/swatches/palette_swap.h"
#include "ui/swatches/pixel_swatch_mark.h"
#include "ui/swatches/ramp_selection.h"
#include "ui/swatches/swatch_keyboard.h"
#include "ui/swatches/usage_highlight.h"
#include "ui/window/button_preview.h"
#include "ui/window/control_tips.h"
#include "ui/window/remembered_state.h"
#include "ui/window/sheet_drop.h"
#include "ui/window/tform1.h"
#include "ui/window/window_menu.h"

namespace ui {

void TForm1::createFeatures() {
    EditorContext& context = *m_context;

    auto* openAction = new QAction(tr("Load a spritesheet"), this);
    openAction->setObjectName(QStringLiteral("openAction"));
    openAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Open));
    addAction(openAction);
    connect(openAction, &QAction::triggered, this,
            [this] { runHandler([this] { chooseAndLoadSheet(); }); });

    m_undoActions = new UndoActions(context);
    m_foreignSheet = new ForeignSheet(context);
    m_loadNotice = new LoadNotice(context);
    new ColourEdit(context);
    new HoverText(context);
    new PixelSwatchMark(context);
    new SheetDrop(context);
    new PaletteFileDrop(context);
    new OutsideChangeReload(context);

    // Each button's preview is the change its click writes.
    std::vector<ButtonPreview::Entry> previews;
    for (const EditControl& control : m_editControls) {
        previews.push_back({control.button, control.change});
    }
    new ButtonPreview(context, std::move(previews));
    new PaletteDrag(context);
    new UsageHighlight(context);
    new NewVariant(context);
    new RampSelection(context);
    new PaletteSwap(context);
    auto* paletteCopy = new PaletteCopy(context);
    new SwatchKeyboard(context, *paletteCopy);
    new ControlTips(context);
    new WindowMenu(context, *new RememberedState(context));
    new ShowVariants(context);
}

}  // namespace ui
