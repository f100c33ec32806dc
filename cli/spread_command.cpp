// sheetpal-cli spread: new colours for a sheet's costumes (or looks), found so that no two of
// them look alike under normal vision and the three dichromacies.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/info_usage.h"
#include "cli/json_text.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/spread/number_lists.h"
#include "sheet/spread/spread.h"

namespace cli {

// The commands are compiled as one file: the helpers here keep to a namespace of their own.
namespace spread_command {

// The --ramps value that leaves request.ramps as SpreadRequest sets it, instead of parsed groups.
constexpr const char* kAutoRamps = "auto";

// Declared here because printText uses it before its definition near the end of the namespace.
std::string describeNumbers(const std::vector<int>& numbers);

// Raw option values that requestOf turns into a checked sheet::SpreadRequest. keep starts as "0"
// so colour 0 is kept unless --keep says otherwise, and an empty --keep keeps no colour.
struct SpreadOptions {
    bool portraits = false;
    int from = 0;
    std::string into;
    std::string keep = "0";
    std::string ramps = kAutoRamps;
    std::string lightness = "keep";
    std::string keepCostumes;
    std::uint64_t seed = 1;
    bool dryRun = false;
    bool json = false;
    std::vector<std::string> sheets;
};

// A comma-separated list of items ("2-8", "2,4,6", "1-3,4-6"), each item its own group; a bad
// item throws a usage error naming it.
std::vector<std::vector<int>> parseGroups(const std::string& text, const std::string& option) {
    sheet::NumberGroups read = sheet::parseNumberGroups(text);
    if (read.badItem) {
        throw CLI::ValidationError(option,
                                   "'" + *read.badItem + "' is not a number or a range A-B");
    }
    // Moved out, as read is not used again.
    return std::move(read.groups);
}

// Flattens the groups of parseGroups in their order, for options that want one list rather than
// groups; "1-3,5" yields the numbers of the 1-3 group followed by 5.
std::vector<int> parseList(const std::string& text, const std::string& option) {
    std::vector<int> all;
    for (const std::vector<int>& group : parseGroups(text, option)) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

// Builds the request the spread runs on, throwing CLI::ValidationError for a bad list item, an
// unknown lightness rule or any problem sheet::requestProblem names; an empty problem string means
// the request is accepted. An empty --into or --keep-costumes, and --ramps auto, leave those
// request fields untouched.
sheet::SpreadRequest requestOf(const SpreadOptions& options) {
    sheet::SpreadRequest request;
    request.kind = options.portraits ? sheet::SpreadKind::Looks : sheet::SpreadKind::Costumes;
    request.from = options.from;
    if (!options.into.empty()) {
        request.into = parseList(options.into, "--into");
    }
    request.keptColours =
        options.keep.empty() ? std::vector<int>{} : parseList(options.keep, "--keep");
    if (!options.keepCostumes.empty()) {
        request.keptCostumes = parseList(options.keepCostumes, "--keep-costumes");
    }
    if (options.ramps != kAutoRamps) {
        request.ramps = parseGroups(options.ramps, "--ramps");
    }
    // Checked before the mapping below, which would otherwise turn any word other than keep into
    // Shift.
    if (options.lightness != "keep" && options.lightness != "shift") {
        throw CLI::ValidationError("--lightness", "unknown lightness rule '" + options.lightness +
                                                      "': it is keep or shift");
    }
    request.lightness =
        options.lightness == "keep" ? sheet::LightnessRule::Keep : sheet::LightnessRule::Shift;
    request.seed = options.seed;
    if (const std::string problem = sheet::requestProblem(request); !problem.empty()) {
        throw CLI::ValidationError(problem);
    }
    return request;
}

// Three decimals, e.g. 0.0412 prints as "0.041".
std::string formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Eight bytes hold '#', six hex digits and the terminator; red 255, green 128, blue 0 gives
// "#ff8000".
std::string hexColour(sheet::Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// Entry v belongs to sheet::kVisions[v], so the figures must come in that order; each vision
// becomes a key, e.g. "normal":{"distance":0.0412,"a":2,"b":5}.
std::string figuresJson(const sheet::SpreadFigures& figures) {
    std::string json = "{";
    for (std::size_t v = 0; v < figures.size(); ++v) {
        char distance[32];
        std::snprintf(distance, sizeof distance, "%.4f", figures[v].distance);
        json += (v == 0 ? "\"" : ",\"") + std::string(sheet::visionName(sheet::kVisions[v])) +
                "\":{\"distance\":" + distance + ",\"a\":" + std::to_string(figures[v].a) +
                ",\"b\":" + std::to_string(figures[v].b) + "}";
    }
    return json + "}";
}

void printJson(std::ostream& out, const std::string& path, const sheet::SpreadResult& result,
               bool written) {
    const sheet::SpreadRequest& r = result.request;
    // ramps and palettes are left open here; their closing "]" and "}" are written in the stream
    // below, so empty lists print as [] and {}.
    std::string ramps = "[";
    for (std::size_t i = 0; i < r.ramps.size(); ++i) {
        ramps += (i == 0 ? "" : ",") + jsonNumbers(r.ramps[i]);
    }
    std::string palettes = "{";
    for (std::size_t i = 0; i < r.into.size(); ++i) {
        // Each filled palette's colours are read from the result's new table and listed under its
        // number as hex strings.
        const sheet::PaletteColours colours = sheet::paletteColoursOf(result.table, r.into[i]);
        palettes += (i == 0 ? "\"" : ",\"") + std::to_string(r.into[i]) + "\":[";
        for (std::size_t c = 0; c < colours.size(); ++c) {
            palettes += (c == 0 ? "\"" : ",\"") + hexColour(colours[c]) + "\"";
        }
        palettes += "]";
    }
    out << "{\"file\":" << jsonString(path) << ",\"kind\":\""
        << (r.kind == sheet::SpreadKind::Costumes ? "sprite" : "portrait")
        << "\",\"from\":" << r.from << ",\"into\":" << jsonNumbers(r.into)
        << ",\"kept_colours\":" << jsonNumbers(r.keptColours)
        << ",\"kept_costumes\":" << jsonNumbers(r.keptCostumes) << ",\"ramps\":" << ramps
        << "],\"lightness\":\"" << (r.lightness == sheet::LightnessRule::Keep ? "keep" : "shift")
        << "\",\"seed\":" << r.seed << ",\"before\":" << figuresJson(result.before)
        << ",\"after\":" << figuresJson(result.after) << ",\"palettes\":" << palettes
        << "},\"written\":" << (written ? "true" : "false") << "}\n";
}

// Prints the request as applied, the closest pair per vision before and after, kept costumes equal
// to another palette, pairs still alike, and whether the sheet was written.
void printText(std::ostream& out, const std::string& path, const sheet::SpreadResult& result,
               bool written) {
    const sheet::SpreadRequest& r = result.request;
    const char* things = r.kind == sheet::SpreadKind::Costumes ? "costumes" : "looks";
    std::string ramps;
    for (const sheet::Ramp& ramp : r.ramps) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal joined
        // to a temporary string.
        ramps += ramps.empty() ? "[" : " [";
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            if (i != 0) {
                ramps += ',';
            }
            ramps += std::to_string(ramp[i]);
        }
        ramps += ']';
    }
    // An empty ramp list shows as "none"; otherwise e.g. "[1,2,3] [4,5,6]".
    out << path << ": " << things << " " << describeNumbers(r.into) << " spread from palette "
        << r.from << " (ramps " << (ramps.empty() ? "none" : ramps) << ", lightness "
        << (r.lightness == sheet::LightnessRule::Keep ? "keep" : "shift") << ", seed " << r.seed
        << ")\n";
    for (std::size_t v = 0; v < sheet::kVisions.size(); ++v) {
        const sheet::ClosestPair& b = result.before[v];
        const sheet::ClosestPair& a = result.after[v];
        out << path << ": " << sheet::visionName(sheet::kVisions[v]) << ": closest "
            << formatted(b.distance) << " (" << b.a << " and " << b.b << ") before, "
            << formatted(a.distance) << " (" << a.a << " and " << a.b << ") after\n";
    }
    for (const sheet::EqualPalettes& equal : result.equalKept) {
        out << path << ": kept costume " << equal.kept << " equals palette " << equal.equals
            << ": their distance stays 0\n";
    }
    for (const sheet::AlikePair& pair : result.stillAlike) {
        out << path << ": " << sheet::visionName(pair.vision) << ": " << pair.a << " and " << pair.b
            << " still look alike (" << formatted(pair.distance) << ")\n";
    }
    // Printed only when no pair is left alike under any vision.
    if (result.stillAlike.empty()) {
        out << path << ": no two " << things << " look alike under any vision\n";
    }
    out << path << ": " << (written ? "written" : "nothing written (--dry-run)") << '\n';
}

void runSpread(CliContext& context, const SpreadOptions& options) {
    // The request is built and checked before any sheet is read, so bad options stop the command
    // with nothing read or written.
    const sheet::SpreadRequest request = requestOf(options);
    const auto print = [&](const std::string& path, const sheet::SpreadResult& result,
                           bool written) {
        if (options.json) {
            printJson(context.out, path, result, written);
        } else {
            printText(context.out, path, result, written);
        }
    };
    // A dry run reads and spreads each sheet on its own and prints the result with written false;
    // no file is written.
    if (options.dryRun) {
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            const sheet::SheetImage image = sheet::readSheetImage(context.state.Files, path);
            if (image.problem) {
                sheet::throwNotASheet(path, *image.problem);
            }
            print(path, sheet::Spread(image.bytes.data(), request, path), false);
        });
        return;
    }
    // The edit is the spread of whatever bytes the batch gives it; each sheet's result waits
    // for its new bytes to be in place before it is printed.
    auto results = std::make_shared<std::map<std::string, sheet::SpreadResult>>();
    // The edit reads the current sheet's path from this state at the time it runs, so it holds the
    // state by reference.
    sheet::WorkingState& state = context.state;
    // Captures the request by copy and the result map by shared pointer, keys each result by
    // state.SheetPath, and writes the new colour table into the bytes it is handed.
    const sheet::SheetEdit change(
        [request, results, &state](std::span<std::uint8_t> bytes, sheet::SheetEdit::Scratch) {
            sheet::SpreadResult result = sheet::Spread(bytes.data(), request, state.SheetPath);
            sheet::setColourTable(bytes.data(), result.table);
            (*results)[state.SheetPath] = std::move(result);
        });
    try {
        // For each sheet the callback either reports its error or prints the result the edit
        // stored under the same path.
        sheet::EditSheets(state, options.sheets, change,
                          [&](const std::string& path, const sheet::SheetError* error) {
                              if (error != nullptr) {
                                  context.report(*error);
                              } else {
                                  print(path, results->at(path), true);
                              }
                          });
    } catch (const sheet::SheetError& e) {
        // Errors thrown out of EditSheets itself are reported here rather than left to propagate.
        context.report(e);
    }
}

// Palette numbers as "2-4, 6".
std::string describeNumbers(const std::vector<int>& numbers) {
    // Number n marks slot n-1, so palette 1 is slot 0.
    PaletteSet set{};
    for (const int n : numbers) {
        set[static_cast<std::size_t>(n - 1)] = true;
    }
    return describe(set);
}

}  // namespace spread_command

void defineSpread(CLI::App& command, CliContext& context) {
    using namespace spread_command;
    // Kept alive by the callback's copy of the pointer while CLI11 fills the same object during
    // parsing.
    auto options = std::make_shared<SpreadOptions>();
    command.add_flag("--portraits", options->portraits,
                     "spread the looks (palettes 9-16, the old-layout portrait's pixels) instead "
                     "of the costumes (palettes 1-8, the whole sheet's pixels)");
    command.add_option("--from", options->from,
                       "the base palette, which stays (default 1, or 9 with --portraits)");
    // Kept as text and parsed only when the callback runs, by requestOf, so a bad list is reported
    // then.
    command.add_option("--into", options->into,
                       "the palettes to fill, e.g. 2-8 or 2,4,6 (default: the other palettes of "
                       "the kind)");
    command.add_option("--keep", options->keep,
                       "colours 0-15 left as the base's in every palette filled (default 0)");
    command.add_option("--ramps", options->ramps,
                       "auto (default: runs of neighbouring colours of like hue and rising or "
                       "falling lightness) or ramps such as 1-3,4-6,9-11");
    command.add_option("--lightness", options->lightness,
                       "keep (default: each colour's lightness within 0.01 of the base's) or "
                       "shift (each ramp moves by one offset of up to 0.15)");
    command.add_option("--keep-costumes", options->keepCostumes,
                       "palettes of the kind that stay as they are and that the others keep "
                       "away from");
    // Copied into the request and printed with each result, so a run can be repeated with the same
    // value.
    command.add_option("--seed", options->seed, "the search's seed (default 1)");
    command.add_flag("--dry-run", options->dryRun, "print what would be written, write nothing");
    command.add_flag("--json", options->json, "one JSON object per sheet, for scripts");
    pathOption(command.add_option("SHEET", options->sheets, "sheets to spread, each on its own"))
        ->required();
    command.footer(
        "Distances are the pixel-weighted mean OKLab distance of colours 1-15, taken on each "
        "vision's simulation (Machado 2009, full severity) before any limit to 0-1; two palettes "
        "closer than 0.04 look alike.");
    command.callback([&context, options] { runSpread(context, *options); });
}

}  // namespace cli
