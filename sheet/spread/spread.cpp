/*
 * Runs the spread. It checks the request, weighs colours by their pixel counts, and refuses a
 * sheet whose palettes would all show one picture. It then builds an evaluator over the slots
 * (base, kept costumes, palettes filled) and hands searchSpread the ramps and single colours. The
 * palettes it finds are written into a copy of the colour table, with the kept colours restored.
 * Closest pairs are measured before and after. spreadChange wraps all of this as an edit that
 * writes the table back into the bytes it is given.
 */
#include "sheet/spread/spread.h"

#include <algorithm>
#include <utility>

#include "sheet/colour_entry.h"
#include "sheet/entry_counts.h"
#include "sheet/sheet_error.h"
#include "sheet/spread/spread_evaluator.h"
#include "sheet/spread/spread_search.h"
#include "sheet/variant_likeness.h"

namespace sheet {

namespace {

std::size_t entryAt(int palette, int colour) {
    // Palettes are numbered from 1, so palette 1, colour 0 is entry 0, and palette 2, colour 3 is
    // entry kColoursPerPalette + 3.
    return kEntryBytes * static_cast<std::size_t>((palette - 1) * kColoursPerPalette + colour);
}

void setPaletteColours(ColourTable& table, int palette, const PaletteColours& colours) {
    for (int c = 0; c < kColoursPerPalette; ++c) {
        setEntryRgb(table.data() + entryAt(palette, c), colours[static_cast<std::size_t>(c)]);
    }
}

// The palettes of the spread in slot order: the base, the kept costumes, the palettes filled.
std::vector<int> slotPalettes(const SpreadRequest& request) {
    // Slot 0 is always the base. The first 1 + keptCostumes.size() slots are the fixed ones the
    // search leaves alone, and the filled palettes follow in the order of into.
    std::vector<int> slots{request.from};
    slots.insert(slots.end(), request.keptCostumes.begin(), request.keptCostumes.end());
    slots.insert(slots.end(), request.into.begin(), request.into.end());
    return slots;
}

SpreadRequest checkedRequest(const SpreadRequest& given) {
    // Every entry point checks first, so a bad request throws before any bytes are read. Defaults
    // are filled in only after the check passes.
    if (const std::string problem = requestProblem(given); !problem.empty()) {
        throw SheetError(problem);
    }
    return withDefaults(given);
}

ColourWeights weightsOf(const std::uint8_t* sheetBytes, SpreadKind kind) {
    return variantWeights(CountEntries(sheetBytes), variantKindOf(kind));
}

SpreadEvaluator evaluatorOf(const ColourTable& table, const ColourWeights& weights,
                            const std::vector<int>& slots) {
    SpreadEvaluator evaluator(weights, static_cast<int>(slots.size()));
    for (std::size_t s = 0; s < slots.size(); ++s) {
        evaluator.setColours(static_cast<int>(s), paletteColoursOf(table, slots[s]));
    }
    return evaluator;
}

std::string refusalOf(SpreadKind kind, SamePicture reason, const std::string& name) {
    const bool costumes = kind == SpreadKind::Costumes;
    const std::string pictures =
        costumes ? "every costume shows the same picture" : "every look shows the same picture";
    const std::string where = costumes ? "" : " of the portrait block";
    const std::string what =
        reason == SamePicture::NoPixelOnPaletteOne
            ? "no pixel" + where + " is on palette 1: " + pictures
            : "every pixel" + where + " on palette 1 is colour 0, the background: " + pictures;
    const std::string wayOut = costumes ? "; draw the sprites on palette 1 (colours 1-15) first"
                                        : "; draw the old-layout portrait on palette 1 (colours "
                                          "1-15) first, or spread the costumes without "
                                          "--portraits";
    return name + ": " + what + wayOut;
}

std::vector<AlikePair> alikePairs(const SpreadEvaluator& evaluator, const std::vector<int>& slots) {
    std::vector<AlikePair> alike;
    // Pairs are gathered per vision and sorted by palette number within each vision, so the list
    // runs vision by vision in kVisions order.
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        std::vector<AlikePair> pairs;
        for (int a = 0; a < evaluator.slotCount(); ++a) {
            for (int b = a + 1; b < evaluator.slotCount(); ++b) {
                const double d = evaluator.distance(a, b, v);
                if (d < kAlikeDistance) {
                    const int pa = slots[static_cast<std::size_t>(a)];
                    const int pb = slots[static_cast<std::size_t>(b)];
                    // The smaller palette number is stored first, so the sort and the output do
                    // not depend on slot order.
                    pairs.push_back({kVisions[v], std::min(pa, pb), std::max(pa, pb), d});
                }
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const AlikePair& x, const AlikePair& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });
        alike.insert(alike.end(), pairs.begin(), pairs.end());
    }
    return alike;
}

}  // namespace

PaletteColours paletteColoursOf(const ColourTable& table, int palette) {
    PaletteColours colours{};
    for (int c = 0; c < kColoursPerPalette; ++c) {
        colours[static_cast<std::size_t>(c)] = entryRgb(table.data() + entryAt(palette, c));
    }
    return colours;
}

std::vector<Ramp> rampsFor(const std::uint8_t* sheetBytes, const SpreadRequest& given) {
    const SpreadRequest request = checkedRequest(given);
    // Ramps given in the request win. Otherwise they come from the base palette, with the kept
    // colours passed along.
    if (!request.ramps.empty()) {
        return request.ramps;
    }
    return defaultRamps(paletteColoursOf(colourTableOf(sheetBytes), request.from),
                        request.keptColours);
}

SpreadFigures spreadFigures(const std::uint8_t* sheetBytes, const SpreadRequest& given) {
    const SpreadRequest request = checkedRequest(given);
    const std::vector<int> slots = slotPalettes(request);
    const SpreadEvaluator evaluator =
        evaluatorOf(colourTableOf(sheetBytes), weightsOf(sheetBytes, request.kind), slots);
    return closestPairs(evaluator, slots, [](int, int) { return true; });
}

SpreadResult Spread(const std::uint8_t* sheetBytes, const SpreadRequest& given,
                    const std::string& sheetName) {
    SpreadResult result;
    result.request = checkedRequest(given);
    SpreadRequest& request = result.request;
    const ColourWeights weights = weightsOf(sheetBytes, request.kind);
    // A sheet whose palettes would all show one picture is refused before any search, naming it by
    // sheetName.
    if (const SamePicture same = samePictureOf(weights); same != SamePicture::No) {
        throw SheetError(refusalOf(request.kind, same, sheetName));
    }
    // Ramps are resolved here and sorting happens in place, so result.request records the ramps
    // actually used and the kept colours in ascending order.
    request.ramps = rampsFor(sheetBytes, request);
    std::sort(request.keptColours.begin(), request.keptColours.end());
    result.singles = singleColours(request.ramps, request.keptColours);
    result.table = colourTableOf(sheetBytes);

    const std::vector<int> slots = slotPalettes(request);
    SpreadEvaluator evaluator = evaluatorOf(result.table, weights, slots);
    const auto all = [](int, int) { return true; };
    // The "before" figures are taken from the table as read, before any palette is filled.
    result.before = closestPairs(evaluator, slots, all);

    // Kept costumes equal to the base or to another kept one stay at distance 0.
    const int fixedSlots = 1 + static_cast<int>(request.keptCostumes.size());
    // Each kept costume is compared with every earlier slot. It is recorded once, against the
    // first slot it equals under all four visions, because the search cannot move fixed slots
    // apart.
    for (int k = 1; k < fixedSlots; ++k) {
        for (int other = 0; other < k; ++other) {
            bool equal = true;
            for (std::size_t v = 0; v < kVisions.size(); ++v) {
                equal = equal && evaluator.distance(k, other, v) == 0.0;
            }
            if (equal) {
                result.equalKept.push_back(
                    {slots[static_cast<std::size_t>(k)], slots[static_cast<std::size_t>(other)]});
                break;
            }
        }
    }

    SpreadProblem problem;
    problem.base = paletteColoursOf(result.table, request.from);
    problem.groups = request.ramps;
    // Each single colour becomes a group of its own, after the ramps.
    for (const int c : result.singles) {
        problem.groups.push_back({c});
    }
    problem.lightness = request.lightness;
    problem.fixedSlots = fixedSlots;
    problem.seed = request.seed;
    const std::vector<PaletteColours> filled = searchSpread(problem, evaluator);
    // filled[f] is written to palette into[f].
    for (std::size_t f = 0; f < filled.size(); ++f) {
        PaletteColours colours = filled[f];
        // Kept colours are set back to the base's values, whatever the search gave them.
        for (const int c : request.keptColours) {
            colours[static_cast<std::size_t>(c)] = problem.base[static_cast<std::size_t>(c)];
        }
        setPaletteColours(result.table, request.into[f], colours);
    }
    // The figures after are those of the colours as written.
    const SpreadEvaluator written = evaluatorOf(result.table, weights, slots);
    result.after = closestPairs(written, slots, all);
    result.stillAlike = alikePairs(written, slots);
    return result;
}

SheetEdit spreadChange(const SpreadRequest& request,
                       std::function<void(const SpreadResult&)> heard) {
    const SpreadRequest checked = checkedRequest(request);
    return SheetEdit(
        [checked, heard = std::move(heard)](std::span<std::uint8_t> bytes, SheetEdit::Scratch) {
            // Spread reads the bytes as they are at each run, so every run spreads whatever table
            // it is handed. The request was checked when the edit was made and is checked again
            // inside Spread.
            const SpreadResult result = Spread(bytes.data(), checked);
            setColourTable(bytes.data(), result.table);
            if (heard) {
                heard(result);
            }
        });
}

}  // namespace sheet
