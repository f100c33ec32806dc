#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/palette_edits.h"
#include "sheet/sheet_edits.h"

namespace cli {

namespace {

constexpr int kFirstButton = 1;
constexpr int kLastButton = 8;
constexpr int kPortraitOffset = 8;

struct EditOptions {
    int button = 0;
    int from = 0;
    int to = 0;
    bool oldPortrait = false;
    std::vector<std::string> sheets;
};

// One edit command: its name and help, the arguments it takes before SHEET, the change it makes
// to each sheet, and the line that confirms it after "<path>: ".
struct EditCommand {
    const char* name;
    const char* help;
    void (*addArguments)(CLI::App& command, EditOptions& options);
    sheet::SheetEdit (*change)(const EditOptions& options);
    std::string (*confirmation)(const EditOptions& options);
};

void noArguments(CLI::App& /*command*/, EditOptions& /*options*/) {}

std::uint8_t spritePalette(const EditOptions& options) {
    return static_cast<std::uint8_t>(options.button);
}

std::uint8_t portraitPalette(const EditOptions& options) {
    return static_cast<std::uint8_t>(options.button + kPortraitOffset);
}

void addPaletteArguments(CLI::App& command, EditOptions& options) {
    command.add_option("N", options.button, "sprite palette, 1-8")
        ->required()
        ->check(CLI::Range(kFirstButton, kLastButton));
    command.add_flag("--old-portrait", options.oldPortrait,
                     "the portrait is in the old layout (\"Old tavrel portrait palette\")");
}

void addCopyArguments(CLI::App& command, EditOptions& options) {
    command.add_option("FROM", options.from, "source palette, 1-16")
        ->required()
        ->check(CLI::Range(1, sheet::kPaletteCount));
    command.add_option("TO", options.to, "target palette, 1-16")
        ->required()
        ->check(CLI::Range(1, sheet::kPaletteCount));
}

const EditCommand kEditCommands[] = {
    {"palettes", "sprites to palette N, portrait to N+8 (like \"Switch to palettes N-(N+8)\")",
     addPaletteArguments,
     [](const EditOptions& options) {
         return sheet::applyPalettesChange(spritePalette(options), portraitPalette(options),
                                           options.oldPortrait);
     },
     [](const EditOptions& options) {
         return "sprites on palette " + std::to_string(spritePalette(options)) + ", " +
                (options.oldPortrait ? "old" : "new") + "-layout portrait on palette " +
                std::to_string(portraitPalette(options));
     }},
    {"null-palette", "every pixel to palette 1 (like \"Null palette\")", noArguments,
     [](const EditOptions&) { return sheet::applyPalettesChange(1, 1, false); },
     [](const EditOptions&) { return std::string("every pixel on palette 1"); }},
    {"copy-palette", "copy palette FROM over palette TO", addCopyArguments,
     [](const EditOptions& options) {
         return sheet::copyPaletteChange(static_cast<std::uint8_t>(options.from - 1),
                                         static_cast<std::uint8_t>(options.to - 1));
     },
     [](const EditOptions& options) {
         return "palette " + std::to_string(options.from) + " copied over palette " +
                std::to_string(options.to);
     }},
    {"convert-new", "portrait band to the new layout (like \"Convert to new tavrel\")", noArguments,
     [](const EditOptions&) { return sheet::newLayoutChange(); },
     [](const EditOptions&) { return std::string("portrait band moved to the new layout"); }},
    {"revert-old", "portrait band back to the old layout (like \"Revert to old tavrel\")",
     noArguments, [](const EditOptions&) { return sheet::oldLayoutChange(); },
     [](const EditOptions&) { return std::string("portrait band moved to the old layout"); }},
};

}  // namespace

void addEditCommands(CLI::App& app, CliContext& context) {
    for (const EditCommand& command : kEditCommands) {
        // Each command's options live as long as its callback, which reads them.
        auto options = std::make_shared<EditOptions>();
        auto* subcommand = app.add_subcommand(command.name, command.help);
        command.addArguments(*subcommand, *options);
        subcommand->add_option("SHEET", options->sheets, "sheet files, edited together")
            ->required();
        subcommand->callback([&context, &command, options] {
            context.editSheets(options->sheets, command.change(*options),
                               command.confirmation(*options));
        });
    }
}

}  // namespace cli
