#pragma once

#include <cstdint>

#include "working_state.h"

namespace sheet {

inline constexpr const char* kDemoSheetName = "demosprite.bmp";

// A blank demo sheet of Width x Height in DemoBuffer, carrying the header and colour table of the
// last file read.
void PrepareDemoSheet(WorkingState& state, std::int32_t Width, std::int32_t Height);

// The drawing step of the demo sequence; it leaves DemoWidth 256 and DemoHeight 488.
void DrawDemoPart(WorkingState& state, std::int32_t A, std::int32_t B, std::int32_t C,
                  std::int32_t D, std::int32_t E, std::int32_t F, std::int32_t G);

// Writes the demo sheet to "demosprite.bmp" under WorkFolder.
void SaveDemoSheet(WorkingState& state);

// The whole demo sequence of the "Custom demo sprite" button.
void MakeDemoSheet(WorkingState& state);

}  // namespace sheet
