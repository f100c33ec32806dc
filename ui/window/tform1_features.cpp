// The window's features beyond its buttons, each a child object of the window that is handed the
// editor's context and, where it works with another feature, that feature.
#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <vector>

#include "ui/board/make_distinct.h"
#include "ui/board/show_variants.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/load_notice.h"
#include "ui/document/lost_sheet_save.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/window_action.h"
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
#include "ui/window/menu_registry.h"
#include "ui/window/remembered_state.h"
#include "ui/window/sheet_drop.h"
#include "ui/window/tform1.h"
#include "ui/window/window_menu.h"

namespace ui {

// Makes every feature in one pass from the shared context, each feature after those it takes, so
// the undo actions, the foreign-sheet check and the load notice come before OutsideChangeReload.
// Pointers not stored in an m_ member are dropped here; only the members keep theirs for later
// use.
void TForm1::createFeatures() {
    EditorContext& context = *m_context;

    QAction* openAction = addWindowAction(*this, "openAction", tr("Load a spritesheet"), {});
    // Takes the platform's standard Open keys, not a fixed key.
    openAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Open));
    connect(openAction, &QAction::triggered, this,
            [this] { runHandler([this] { chooseAndLoadSheet(); }); });
    m_menu->addCommand(MenuGroup::Open, *openAction);
    new LostSheetSave(context);

    // UndoActions is kept in a member, and its undo and redo actions go into the History group,
    // undo first.
    m_undoActions = new UndoActions(context);
    m_menu->addCommand(MenuGroup::History, *m_undoActions->undoAction());
    m_menu->addCommand(MenuGroup::History, *m_undoActions->redoAction());
    m_foreignSheet = new ForeignSheet(context);
    m_loadNotice = new LoadNotice(context);
    auto* colourEdit = new ColourEdit(context);
    auto* hoverText = new HoverText(context);
    new PixelSwatchMark(context);
    new SheetDrop(context);
    new PaletteFileDrop(context);
    m_outsideChange =
        new OutsideChangeReload(context, *m_undoActions, *m_foreignSheet, *m_loadNotice);

    // Each button's preview is the change its click writes.
    std::vector<ButtonPreview::Entry> previews;
    for (const EditControl& control : m_editControls) {
        // The init-capture copies the control's edit function into the lambda, so each preview
        // calls it anew and returns the change it would write at that moment, with no reference
        // into m_editControls.
        previews.push_back({control.button, [edit = control.edit] { return edit().change; }});
    }
    new ButtonPreview(context, std::move(previews));
    new PaletteDrag(context);
    auto* usageHighlight = new UsageHighlight(context);
    new NewVariant(context);
    auto* rampSelection = new RampSelection(context);
    new PaletteSwap(context);
    auto* paletteCopy = new PaletteCopy(context);
    // SwatchKeyboard takes references to five features made above, so all of them must exist
    // before this line.
    new SwatchKeyboard(context,
                       {*colourEdit, *rampSelection, *hoverText, *usageHighlight, *paletteCopy});
    new ControlTips(context);
    auto* remembered = new RememberedState(context);
    new WindowMenu(context, *m_menu, *remembered);
    // ShowVariants reads its settings from RememberedState, and MakeDistinct then takes
    // ShowVariants, which fixes the order of these last lines.
    auto* showVariants = new ShowVariants(context, remembered->settings());
    new MakeDistinct(context, *showVariants);
}

}  // namespace ui
