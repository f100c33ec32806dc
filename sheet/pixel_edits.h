#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/palette_buttons.h"
#include "sheet/palette_index.h"
#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

namespace sheet {

// Sprite pixels to palette `spritePalette` and the portrait block of the layout `oldLayout` names
// to `portraitPalette`, colours kept.
void ApplyPalettes(WorkingState& state, PaletteIndex spritePalette, PaletteIndex portraitPalette,
                   bool oldLayout);

// Moves the portrait band from stored rows 200-231 to rows 0-31, rows 0-199 up to 32-231.
void ConvertToNewLayout(WorkingState& state);

// The inverse: the band from rows 0-31 to rows 200-231, rows 32-231 down to 0-199.
void RevertToOldLayout(WorkingState& state);

// The changes behind the three edits, for EditSheet(), EditSheets() and the previews.
SheetEdit applyPalettesChange(PaletteIndex spritePalette, PaletteIndex portraitPalette,
                              bool oldLayout);
SheetEdit newLayoutChange();
SheetEdit oldLayoutChange();

// The palette buttons: button n (1-8) puts the sprites on palette n and the portrait block of the
// layout `oldLayout` names on palette n + 8. What a button's click, its preview and the command
// line's `palettes` write.
SheetEdit paletteButtonChange(int n, bool oldLayout);
// "Null palette": every pixel, the portrait included, on palette 1, whichever layout it is in.
SheetEdit nullPaletteChange();

// The in-memory passes behind the pixel edits, over a whole Sheet image in `bytes`.
// `size` is the number of bytes read; the pixel pass stops there.
void applyPalettesToBytes(std::uint8_t* bytes, std::size_t size, int spriteIndex, int portraitIndex,
                          bool oldLayout);
void moveBandToNewLayout(std::uint8_t* bytes, std::uint8_t* bandBuffer);
void moveBandToOldLayout(std::uint8_t* bytes, std::uint8_t* bandBuffer);

}  // namespace sheet
