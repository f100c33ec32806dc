// The window's features beyond its buttons, each a child object of the window that takes the
// editor's context and finds the others through it or through signals.
#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <vector>

#include "ui/button_preview.h"
#include "ui/colour_edit.h"
#include "ui/control_tips.h"
#include "ui/editor_context.h"
#include "ui/foreign_sheet.h"
#include "ui/hover_text.h"
#include "ui/load_notice.h"
#include "ui/new_variant.h"
#include "ui/outside_change_reload.h"
#include "ui/palette_copy.h"
#include "ui/palette_drag.h"
#include "ui/palette_file_drop.h"
#include "ui/palette_swap.h"
#include "ui/pixel_swatch_mark.h"
#include "ui/ramp_selection.h"
#include "ui/remembered_state.h"
#include "ui/sheet_drop.h"
#include "ui/show_variants.h"
#include "ui/swatch_keyboard.h"
#include "ui/tform1.h"
#include "ui/undo_actions.h"
#include "ui/usage_highlight.h"
#include "ui/window_menu.h"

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
