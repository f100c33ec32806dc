#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sheet/sheet_edit.h"
#include "sheet/spread/spread_ramps.h"
#include "sheet/spread/spread_request.h"

// The spread: new colours for the palettes of a kind, found so that the closest pair of costumes
// (or looks) under normal vision, protanopia, deuteranopia and tritanopia is as far apart as
// the ramps and the lightness rule allow. The base, the kept costumes and the kept colours stay.
namespace sheet {

// Colours 0-15 of palette number `palette` (1-16) of a colour table.
PaletteColours paletteColoursOf(const ColourTable& table, int palette);

// The ramps a request without ramps of its own uses on the Sheet image `sheetBytes`: those of
// its base palette (see defaultRamps()).
std::vector<Ramp> rampsFor(const std::uint8_t* sheetBytes, const SpreadRequest& request);

// The closest pair under each vision among the base, the palettes filled and the kept costumes,
// as the Sheet image `sheetBytes` has them.
SpreadFigures spreadFigures(const std::uint8_t* sheetBytes, const SpreadRequest& request);

// Finds the new palettes for the Sheet image `sheetBytes` (126006 bytes). Throws SheetError with
// requestProblem()'s words for a bad request, and when no pixel of the kind is on palette 1 but
// colour 0, so that every costume shows the same picture; `sheetName` names the sheet in it.
// The same request and bytes give the same result.
SpreadResult Spread(const std::uint8_t* sheetBytes, const SpreadRequest& request,
                    const std::string& sheetName = "the sheet");

// The edit: each time it runs, the spread of the bytes it is given, written into their colour
// table; `heard` (when given) hears of each result. The request is checked when the change is
// made, before any file is opened.
SheetEdit spreadChange(const SpreadRequest& request,
                       std::function<void(const SpreadResult&)> heard = {});

}  // namespace sheet
