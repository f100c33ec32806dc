#pragma once

#include "sheet/working_state.h"
#include "ui/editor/sheet_access.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

class LoadedSheet;
class SheetPreview;
class SheetView;
class SwatchMenu;
class TForm1;

// What every feature of the window works with, handed to each one: the window and the working
// state, the document every view draws from, the sheet view, both swatch panels, the way a user
// action is run, and the two things features build on, the preview and the swatch menu. The
// window makes all of them before any feature; features find each other through these or
// through signals.
struct EditorContext {
    TForm1& window;
    sheet::WorkingState& state;
    LoadedSheet& document;
    SheetView& sheetView;
    SwatchPanels swatches;
    // Runs a user action; a failure it throws is reported as the window reports its own.
    HandlerRunner run;
    SheetPreview& preview;
    SwatchMenu& swatchMenu;
};

}  // namespace ui
