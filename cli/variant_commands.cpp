/*
 * Defines three editing subcommands, shift-palette, ramp and swap-palettes. Each binds its
 * positional numbers, options and sheet paths into an options struct held by shared pointer, and
 * its callback builds one sheet edit and hands it to context.editSheets for all the named sheets
 * together. Palettes are checked as 1 to kPaletteCount and turned into indices by
 * PaletteIndex::fromNumber, while colours run from 0 to kLastColour.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/number_options.h"
#include "sheet/edit_definitions.h"
#include "sheet/palette_variants.h"
#include "sheet/sheet_layout.h"

namespace cli {

namespace {

// Highest colour number within one palette.
constexpr int kLastColour = sheet::kColoursPerPalette - 1;
// Bound of the --lightness change in either direction, giving -1 to 1.
constexpr double kLightnessRange = 1.0;

struct ShiftOptions {
    int from = 0;
    int to = 0;
    double hue = 0;
    double chroma = 1;
    double lightness = 0;
    std::string entries;
    std::vector<std::string> sheets;
};

struct RampOptions {
    int palette = 0;
    int colourA = 0;
    int colourB = 0;
    std::vector<std::string> sheets;
};

struct SwapOptions {
    int paletteA = 0;
    int paletteB = 0;
    std::vector<std::string> sheets;
};

// Accepts only a whole decimal number with nothing after it, from 0 to kLastColour: "7" gives 7,
// while "", "3x" and any number past kLastColour give nullopt.
std::optional<int> parseColour(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || value < 0 ||
        value > kLastColour) {
        return std::nullopt;
    }
    return value;
}

// "A-B" with colours 0-15 and A <= B, or a single colour "A".
std::optional<std::pair<int, int>> parseRange(const std::string& text) {
    // With no dash, substr(0, npos) is the whole text and both ends are the same colour: "5" gives
    // (5, 5) and "3-9" gives (3, 9), while "9-3" and "-3" fail.
    const auto dash = text.find('-');
    const auto first = parseColour(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : parseColour(text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return std::pair{*first, *last};
}

// CLI11 takes an empty returned string as a pass; any other string is the error it shows.
const CLI::Validator kColourRange(
    [](std::string& text) {
        return parseRange(text)
                   ? std::string{}
                   : "colour range " + text +
                         " is not A-B with 0 <= A <= B <= " + std::to_string(kLastColour);
    },
    "A-B");

// Palette arguments are required and must be whole numbers from 1 to kPaletteCount.
CLI::Option* addPalette(CLI::App& command, const char* name, int& value, const char* help) {
    return command.add_option(name, value, help)
        ->required()
        ->check(wholeNumberIn(1, sheet::kPaletteCount));
}

CLI::Option* addColour(CLI::App& command, const char* name, int& value, const char* help) {
    return command.add_option(name, value, help)->required()->check(wholeNumberIn(0, kLastColour));
}

// Each command here takes at least one sheet, and all of them go to one editSheets call.
void addSheets(CLI::App& command, std::vector<std::string>& sheets) {
    pathOption(command.add_option("SHEET", sheets, "sheet files, edited together"))->required();
}

}  // namespace

void defineShiftPalette(CLI::App& shift, CliContext& context) {
    // The options live as long as the callback, which reads them.
    auto shared = std::make_shared<ShiftOptions>();
    ShiftOptions& bound = *shared;
    addPalette(shift, "FROM", bound.from, "source palette, 1-16");
    addPalette(shift, "TO", bound.to, "target palette, 1-16 (may be FROM)");
    shift.add_option("--hue", bound.hue, "hue turn in degrees (default 0)")
        ->check(numberIn(-360, 360));
    shift.add_option("--chroma", bound.chroma, "chroma scale, 0 greys (default 1)")
        ->check(numberIn(0, HUGE_VAL));
    shift.add_option("--lightness", bound.lightness, "lightness change, -1 to 1 (default 0)")
        ->check(numberIn(-kLightnessRange, kLightnessRange));
    shift
        .add_option("--entries", bound.entries,
                    "colours A-B (0-15) that are shifted; the others are copied (default " +
                        std::to_string(sheet::kDefaultFirstShiftedEntry) + "-" +
                        std::to_string(sheet::kDefaultLastShiftedEntry) +
                        ": colour 0, the background, keeps its colour)")
        ->check(kColourRange);
    addSheets(shift, bound.sheets);
    shift.callback([&context, shared] {
        const ShiftOptions& options = *shared;
        // With no --entries the library's default shifted range is used; a given value has already
        // passed kColourRange, so parseRange is dereferenced without a test.
        const auto range = options.entries.empty() ? std::pair{sheet::kDefaultFirstShiftedEntry,
                                                               sheet::kDefaultLastShiftedEntry}
                                                   : *parseRange(options.entries);
        const sheet::PaletteShift change{options.hue, options.chroma, options.lightness};
        context.editSheets(options.sheets,
                           sheet::edits::shiftPalette(sheet::PaletteIndex::fromNumber(options.from),
                                                      sheet::PaletteIndex::fromNumber(options.to),
                                                      change, range.first, range.second));
    });
}

void defineRamp(CLI::App& ramp, CliContext& context) {
    auto shared = std::make_shared<RampOptions>();
    RampOptions& bound = *shared;
    addPalette(ramp, "N", bound.palette, "palette, 1-16");
    addColour(ramp, "A", bound.colourA, "one end, colour 0-15");
    addColour(ramp, "B", bound.colourB, "the other end, colour 0-15");
    addSheets(ramp, bound.sheets);
    ramp.callback([&context, shared] {
        const RampOptions& options = *shared;
        // A and B are each checked alone at parse time, so equal colours are caught only here,
        // when the callback runs; A may be above B.
        if (options.colourA == options.colourB) {
            throw CLI::ValidationError("A B", "a ramp needs two different colours");
        }
        context.editSheets(options.sheets, sheet::edits::rampPalette(
                                               sheet::PaletteIndex::fromNumber(options.palette),
                                               options.colourA, options.colourB));
    });
}

void defineSwapPalettes(CLI::App& swap, CliContext& context) {
    auto shared = std::make_shared<SwapOptions>();
    SwapOptions& bound = *shared;
    addPalette(swap, "A", bound.paletteA, "one palette, 1-16");
    addPalette(swap, "B", bound.paletteB, "the other palette, 1-16");
    addSheets(swap, bound.sheets);
    swap.callback([&context, shared] {
        const SwapOptions& options = *shared;
        context.editSheets(options.sheets, sheet::edits::swapPalettes(
                                               sheet::PaletteIndex::fromNumber(options.paletteA),
                                               sheet::PaletteIndex::fromNumber(options.paletteB)));
    });
}

}  // namespace cli
