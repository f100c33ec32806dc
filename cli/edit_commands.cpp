#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/number_options.h"
#include "sheet/edit_definitions.h"
#include "sheet/pixel_edits.h"

namespace cli {

namespace {

constexpr int kFirstPaletteButton = 1;

struct EditOptions {
    // The sprite palette of `palettes`, 1-8; its portrait palette is eight on.
    int palette = 0;
    int from = 0;
    int to = 0;
    bool oldPortrait = false;
    std::vector<std::string> sheets;
};

// One edit command: the arguments it takes before SHEET, and the edit it makes of each sheet
// (its change and its confirmation, from the edit's definition).
struct EditCommand {
    void (*addArguments)(CLI::App& command, EditOptions& options);
    sheet::NamedEdit (*edit)(const EditOptions& options);
};

void noArguments(CLI::App& /*command*/, EditOptions& /*options*/) {}

void addPaletteArguments(CLI::App& command, EditOptions& options) {
    command.add_option("N", options.palette, "sprite palette, 1-8")
        ->required()
        ->check(wholeNumberIn(kFirstPaletteButton, sheet::kPaletteButtonCount));
    command.add_flag("--old-portrait", options.oldPortrait,
                     "the portrait is in the old layout (\"Old tavrel portrait palette\")");
}

void addCopyArguments(CLI::App& command, EditOptions& options) {
    command.add_option("FROM", options.from, "source palette, 1-16")
        ->required()
        ->check(wholeNumberIn(1, sheet::kPaletteCount));
    command.add_option("TO", options.to, "target palette, 1-16")
        ->required()
        ->check(wholeNumberIn(1, sheet::kPaletteCount));
}

// Gives `command` the arguments of `edit`, then SHEET, and the batched edit as its action.
void defineEdit(CLI::App& command, CliContext& context, const EditCommand& edit) {
    // The options live as long as the callback, which reads them.
    auto options = std::make_shared<EditOptions>();
    edit.addArguments(command, *options);
    pathOption(command.add_option("SHEET", options->sheets, "sheet files, edited together"))
        ->required();
    command.callback(
        [&context, &edit, options] { context.editSheets(options->sheets, edit.edit(*options)); });
}

// The edit commands, one row each.
const EditCommand kPalettes{addPaletteArguments, [](const EditOptions& options) {
                                return sheet::edits::paletteButton(options.palette,
                                                                   options.oldPortrait);
                            }};
const EditCommand kNullPalette{noArguments,
                               [](const EditOptions&) { return sheet::edits::nullPalette(); }};
const EditCommand kCopyPalette{addCopyArguments, [](const EditOptions& options) {
                                   return sheet::edits::copyPalette(
                                       sheet::PaletteIndex::fromNumber(options.from),
                                       sheet::PaletteIndex::fromNumber(options.to));
                               }};
const EditCommand kConvertNew{
    noArguments, [](const EditOptions&) { return sheet::edits::convertToNewLayout(); }};
const EditCommand kRevertOld{noArguments,
                             [](const EditOptions&) { return sheet::edits::revertToOldLayout(); }};

}  // namespace

void definePalettes(CLI::App& command, CliContext& context) {
    defineEdit(command, context, kPalettes);
}

void defineNullPalette(CLI::App& command, CliContext& context) {
    defineEdit(command, context, kNullPalette);
}

void defineCopyPalette(CLI::App& command, CliContext& context) {
    defineEdit(command, context, kCopyPalette);
}

void defineConvertNew(CLI::App& command, CliContext& context) {
    defineEdit(command, context, kConvertNew);
}

void defineRevertOld(CLI::App& command, CliContext& context) {
    defineEdit(command, context, kRevertOld);
}

}  // namespace cli
