#pragma once

#include "sheet/working_state.h"
#include "ui/editor/command_menu.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_controls.h"
#include "ui/editor/window_requests.h"

class QWidget;

namespace ui {

class LoadedSheet;
class SheetPreview;
class SheetView;
class StartFolder;
class SwatchMenu;
class SwatchPanels;

// What every feature of the window is handed when it is made: the window as the widget its
// boxes and actions belong to, what it may be asked, its controls and its menu, the working
// state, the document every view draws from, the sheet view, both swatch panels, the way a user
// action is run, the two things features build on, the preview and the swatch menu, and the
// one rule for where file dialogs start. The
// window makes all of them before any feature; a feature that needs another one is handed it
// too, and the rest meet through signals.
struct EditorContext {
    QWidget& window;
    WindowRequests& requests;
    const WindowControls& controls;
    CommandMenu& menu;
    sheet::WorkingState& state;
    LoadedSheet& document;
    SheetView& sheetView;
    SwatchPanels& swatches;
    // Runs a user action; a failure it throws is reported as the window reports its own.
    HandlerRunner run;
    SheetPreview& preview;
    SwatchMenu& swatchMenu;
    StartFolder& startFolder;
};

}  // namespace ui
