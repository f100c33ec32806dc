#pragma once

#include <cstdint>

#include "sheet/working_state.h"

namespace sheet {

inline constexpr const char* kDemoSheetName = "demosprite.bmp";

// A blank demo sheet of `width` x `height` in DemoBuffer (all pixels 0), carrying the header and
// colour table of the last file read with the width and height written in. When no file has been
// read since start it gets a valid 8-bit bitmap header and an all-zero colour table instead.
// Throws SheetError when `width` x `height` does not fit DemoBuffer.
void PrepareDemoSheet(WorkingState& state, std::int32_t width, std::int32_t height);

// The drawing step of the demo sequence; it draws nothing and leaves DemoWidth 256 and
// DemoHeight 488.
void DrawDemoPart(WorkingState& state, std::int32_t A, std::int32_t B, std::int32_t C,
                  std::int32_t D, std::int32_t E, std::int32_t F, std::int32_t G);

// Replaces "demosprite.bmp" under WorkFolder with the demo sheet, safely.
void SaveDemoSheet(WorkingState& state);

// The whole demo sequence of the "Custom demo sprite" button: prepare 256 x 488, the two drawing
// steps, save.
void MakeDemoSheet(WorkingState& state);

}  // namespace sheet
