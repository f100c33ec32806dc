#pragma once

// The palette buttons: button n (1-8) puts the sprites on palette n and the portrait block on
// palette n + 8. The window's buttons, the command line's `palettes` and the checks of its
// arguments all count them from here.
namespace sheet {

inline constexpr int kPaletteButtonCount = 8;
inline constexpr int kPortraitPaletteStep = 8;

}  // namespace sheet
