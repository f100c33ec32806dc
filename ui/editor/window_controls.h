#pragma once

#include <array>
#include <cstddef>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace ui {

class SheetView;
class SwatchPanel;

// The window's controls, each under its designer name, which stays its Qt object name:
//   designer name        member               what it is
//   Load                 load                 "Load a spritesheet"
//   Panel1               sheetFrame           black frame around the sheet view
//   Image1               sheetView            the sheet's picture at 1:1
//   Label1               spriteCaption        "Spritesheet"
//   Label2               portraitCaption      "Portait"
//   Image2               spriteSwatches       swatches of palettes 1-8
//   Image3               portraitSwatches     swatches of palettes 9-16
//   Button10             nullPalette          "Null palette"
//   palette1..palette8   paletteButtons[0..7] "Switch to palettes N-(N+8)"
//   Button8              revertLayout         "Revert to old tavrel"
//   Button9              convertLayout        "Convert to new tavrel"
//   standard             defaultDemo          "Create default demo sprites"
//   Custom               customDemo           "Custom demo sprite"
//   CheckBox1            oldPortraitBox       "Old tavrel portrait palette"
// "Portait" and "tavrel" are the captions' own spelling, kept as the window has always shown
// them: do not correct them. The window makes every one before any feature is handed them; an
// empty set, WindowControls{}, holds null pointers.
struct WindowControls {
    static constexpr std::size_t kPaletteButtons = 8;

    QPushButton* load;
    QFrame* sheetFrame;
    SheetView* sheetView;
    QLabel* spriteCaption;
    QLabel* portraitCaption;
    SwatchPanel* spriteSwatches;
    SwatchPanel* portraitSwatches;
    QPushButton* nullPalette;
    std::array<QPushButton*, kPaletteButtons> paletteButtons;
    QPushButton* revertLayout;
    QPushButton* convertLayout;
    QPushButton* defaultDemo;
    QPushButton* customDemo;
    QCheckBox* oldPortraitBox;
};

}  // namespace ui
