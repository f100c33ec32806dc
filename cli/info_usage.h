#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "sheet/entry_counts.h"
#include "sheet/sheet_layout.h"

// What `info` tells of a sheet's palettes and pixels, as text and as JSON.
namespace cli {

using PaletteSet = std::array<bool, sheet::kPaletteCount>;

// The palettes of a Sheet that are in use and that its pixels use, and its pixel counts.
struct SheetUsage {
    PaletteSet inUse{};
    PaletteSet sprites{};
    PaletteSet oldBlock{};
    PaletteSet newBlock{};
    sheet::EntryCounts counts;
};

// Works out the usage of the Sheet image `bytes` in one pass over its pixels.
SheetUsage sheetUsage(const std::uint8_t* bytes);

// Palette numbers as "1, 3-5, 9", or "none".
std::string describe(const PaletteSet& set);

// A header of colour numbers, then one row per palette of its sixteen pixel counts, aligned,
// with "-" for an entry that no pixel uses.
void printEntryCounts(std::ostream& out, const sheet::EntryCounts& counts);

// One JSON object on one line for a sheet, and for a file that is not one with the reason.
void printSheetJson(std::ostream& out, const std::string& path, const SheetUsage& usage);
void printNotSheetJson(std::ostream& out, const std::string& path, const std::string& problem);

}  // namespace cli
