// sheetpal-cli variants: the release's _S and _P variants of each sheet, and the pairs of them
// that look alike, under normal vision and the three dichromacies.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/info_usage.h"
#include "cli/json_text.h"
#include "cli/number_options.h"
#include "sheet/colour_vision.h"
#include "sheet/entry_counts.h"
#include "sheet/portrait_band.h"
#include "sheet/release_variants.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_image.h"
#include "sheet/variant_likeness.h"

namespace cli {

namespace {

// The --vision value that selects every vision in sheet::kVisions rather than one; it is also the
// option's default.
constexpr const char* kAllVisions = "all";

// Filled by CLI11 while parsing and read only when the callback runs; severity and minDistance
// start at the library's full severity and alike threshold.
struct VariantsOptions {
    std::vector<std::string> sheets;
    std::string vision = kAllVisions;
    double severity = sheet::kFullSeverity;
    double minDistance = sheet::kAlikeDistance;
    bool json = false;
};

using Kind = sheet::VariantKind;
// The order in which both printers go through the kinds: sprites first, then portraits.
constexpr Kind kKinds[] = {Kind::Sprite, Kind::Portrait};

// Names the visions to compare under, and "all" gives every entry of sheet::kVisions in its order.
// Any other name has already passed the --vision IsMember check, so visionNamed is expected to
// find it and its optional is dereferenced without a test.
std::vector<sheet::Vision> visionsAsked(const std::string& name) {
    if (name == kAllVisions) {
        return {sheet::kVisions.begin(), sheet::kVisions.end()};
    }
    return {*sheet::visionNamed(name)};
}

// Every vision asked, compared over one count of the sheet's pixels.
std::vector<sheet::VariantLikeness> compareAsked(const std::uint8_t* bytes,
                                                 const VariantsOptions& options) {
    // Counted once here and passed to every comparison, so the sheet's pixels are not counted
    // again for each vision.
    const sheet::EntryCounts counts = sheet::CountEntries(bytes);
    std::vector<sheet::VariantLikeness> all;
    for (const sheet::Vision vision : visionsAsked(options.vision)) {
        all.push_back(
            sheet::CompareVariants(bytes, counts, vision, options.severity, options.minDistance));
    }
    return all;
}

// Formats one double with a printf format into a 32-byte buffer, which snprintf cuts to fit; e.g.
// formatted("%.3f", 0.04127) gives "0.041".
std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The severity a comparison was made at, as --severity takes it; 0 under normal vision, which
// has no deficiency to be strong.
double comparedSeverity(const sheet::VariantLikeness& likeness) {
    return likeness.vision == sheet::Vision::Normal ? 0.0 : likeness.severity;
}

// E.g. variantName(Sprite, 3) gives the letter variantLetter returns for sprites followed by "3".
std::string variantName(Kind kind, int number) {
    return sheet::variantLetter(kind) + std::to_string(number);
}

// Variant numbers as "1-3, 5", or "none".
std::string describeVariants(const std::vector<int>& numbers) {
    // Variant numbers count from 1, so number n marks slot n-1 of the set that describe() turns
    // into ranges.
    PaletteSet set{};
    for (const int n : numbers) {
        set[n - 1] = true;
    }
    return describe(set);
}

// This and samePictureIn let one loop serve either kind by picking the sprite or the portrait
// member of a likeness.
const std::vector<int>& variantsOf(const sheet::VariantLikeness& likeness, Kind kind) {
    return kind == Kind::Sprite ? likeness.sprites : likeness.portraits;
}

sheet::SamePicture samePictureIn(const sheet::VariantLikeness& likeness, Kind kind) {
    return kind == Kind::Sprite ? likeness.sameSprites : likeness.samePortraits;
}

// The variants in use; once per kind whose files all show the same picture, why; that the _P
// files will not show the portrait of a sheet in the new layout; then for each vision and each
// kind still to tell apart, the pairs that look alike, or the closest pair.
void printVariantsText(CliContext& context, const std::string& path, bool newLayout,
                       const std::vector<sheet::VariantLikeness>& all) {
    std::ostream& out = context.out;
    // The lists of variants in use and the same-picture verdicts are read from the first
    // comparison only.
    const sheet::VariantLikeness& first = all.front();
    for (const Kind kind : kKinds) {
        out << path << ": _" << sheet::variantLetter(kind)
            << " variants in use: " << describeVariants(variantsOf(first, kind)) << '\n';
    }
    for (const Kind kind : kKinds) {
        const sheet::SamePicture same = samePictureIn(first, kind);
        // A same-picture verdict is printed, and sets the exit status to 1, only when the kind has
        // two or more variants; a single variant has nothing to be told apart from.
        if (variantsOf(first, kind).size() > 1 && same != sheet::SamePicture::No) {
            out << path << ": " << sheet::samePictureText(kind, same) << '\n';
            context.status = 1;
        }
    }
    if (newLayout && !first.portraits.empty()) {
        out << path << ": " << sheet::kNewLayoutPortraitText << '\n';
        context.status = 1;
    }
    for (const sheet::VariantLikeness& likeness : all) {
        const std::string prefix =
            path + ": " + sheet::visionText(likeness.vision, likeness.severity) + ": ";
        for (const Kind kind : kKinds) {
            // Kinds whose files all show the same picture were reported above, so their pairs are
            // skipped here under every vision.
            if (samePictureIn(likeness, kind) != sheet::SamePicture::No) {
                continue;
            }
            // closest keeps the smallest distance among this kind's pairs; on a tie the earlier
            // pair stays, as the test is strict.
            const sheet::VariantPair* closest = nullptr;
            bool anyAlike = false;
            for (const sheet::VariantPair& pair : likeness.pairs) {
                if (pair.kind != kind) {
                    continue;
                }
                if (pair.alike) {
                    out << prefix << variantName(kind, pair.a) << " and "
                        << variantName(kind, pair.b) << " look alike ("
                        << formatted("%.3f", pair.distance) << ")\n";
                    anyAlike = true;
                }
                if (closest == nullptr || pair.distance < closest->distance) {
                    closest = &pair;
                }
            }
            // Any alike pair sets the status to 1; the closest pair is printed only when none is
            // alike, and a kind with no pairs prints nothing.
            if (anyAlike) {
                context.status = 1;
            } else if (closest != nullptr) {
                out << prefix << "no two _" << sheet::variantLetter(kind)
                    << " variants look alike (closest: " << variantName(kind, closest->a) << " and "
                    << variantName(kind, closest->b) << ", " << formatted("%.3f", closest->distance)
                    << ")\n";
            }
        }
    }
}

// Writes one JSON object per sheet with every pair under every vision, including pairs of kinds
// the text output skips as the same picture. The status becomes 1 for an alike pair or for
// portraits in a new-layout band, but a same-picture verdict alone does not change it here.
void printVariantsJson(CliContext& context, const std::string& path, bool newLayout,
                       const std::vector<sheet::VariantLikeness>& all) {
    std::string pairs;
    for (const sheet::VariantLikeness& likeness : all) {
        for (const sheet::VariantPair& pair : likeness.pairs) {
            // A comma goes before every object but the first, so an empty list stays "[]".
            pairs += pairs.empty() ? "" : ",";
            pairs += "{\"kind\":\"";
            pairs += pair.kind == Kind::Sprite ? "sprite" : "portrait";
            pairs += "\",\"a\":" + std::to_string(pair.a) + ",\"b\":" + std::to_string(pair.b) +
                     ",\"vision\":\"" + sheet::visionName(likeness.vision) +
                     "\",\"severity\":" + formatted("%g", comparedSeverity(likeness)) +
                     ",\"distance\":" + formatted("%.4f", pair.distance) +
                     ",\"alike\":" + (pair.alike ? "true" : "false") + "}";
            if (pair.alike) {
                context.status = 1;
            }
        }
    }
    const sheet::VariantLikeness& first = all.front();
    if (newLayout && !first.portraits.empty()) {
        context.status = 1;
    }
    context.out << "{\"file\":" << jsonString(path) << ",\"sheet\":true"
                << ",\"sprite_variants\":" << jsonNumbers(first.sprites)
                << ",\"portrait_variants\":" << jsonNumbers(first.portraits)
                << ",\"portrait_band_new_layout\":" << (newLayout ? "true" : "false")
                << ",\"pairs\":[" << pairs << "]}\n";
}

void runVariants(CliContext& context, const VariantsOptions& options) {
    // Each path is handled on its own through forEachSheet.
    context.forEachSheet(options.sheets, [&](const std::string& path) {
        const sheet::SheetImage image = sheet::readSheetImage(context.state.Files, path);
        // In text mode a file that is not a sheet goes to throwNotASheet; in JSON mode a
        // not-a-sheet object is printed instead, the status set to 1, and the lambda returns so
        // the rest of the batch is still handled.
        if (image.problem) {
            if (!options.json) {
                sheet::throwNotASheet(path, *image.problem);
            }
            printNotSheetJson(context.out, path, *image.problem);
            context.status = 1;
            return;
        }
        const auto compared = compareAsked(image.bytes.data(), options);
        const bool newLayout = sheet::PortraitBandInNewLayout(image.bytes.data());
        if (options.json) {
            printVariantsJson(context, path, newLayout, compared);
        } else {
            printVariantsText(context, path, newLayout, compared);
        }
    });
}

}  // namespace

void defineVariants(CLI::App& command, CliContext& context) {
    // Held by shared pointer so the options outlive this function: the callback keeps a copy while
    // CLI11 writes into the same object during parsing. The callback takes context by reference,
    // so the context must outlive the app.
    auto options = std::make_shared<VariantsOptions>();
    pathOption(command.add_option("SHEET", options->sheets, "sheets to look at (read only)"))
        ->required();
    // Only the listed names pass, which is what lets visionsAsked dereference the result of
    // visionNamed.
    command
        .add_option("--vision", options->vision,
                    "the vision to compare under: normal, protanopia, deuteranopia, tritanopia "
                    "or all (default)")
        ->check(CLI::IsMember(std::vector<std::string>{"normal", "protanopia", "deuteranopia",
                                                       "tritanopia", kAllVisions}));
    command
        .add_option("--severity", options->severity,
                    "how strong the deficiency is, 0 (none) to 1 (a whole dichromacy, default), "
                    "as a fraction (0.87) or a percentage (87%)")
        ->transform(severityValue());
    // Lower bound 0 and no upper bound; a distance below this value counts as alike.
    command
        .add_option("--min-distance", options->minDistance,
                    "two variants look alike when their mean OKLab distance is below this "
                    "(default 0.04)")
        ->check(numberIn(0, HUGE_VAL));
    command.add_flag("--json", options->json,
                     "one JSON object per sheet with every pair for every vision, for scripts");
    command.footer(
        "The distance of two variants is the pixel-weighted mean OKLab distance of colours 1-15, "
        "taken on the vision's simulation (Machado 2009) before any limit to 0-1.");
    command.callback([&context, options] { runVariants(context, *options); });
}

}  // namespace cli
