#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli_context.h"
#include "sheet_edits.h"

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

CLI::Option* addSheets(CLI::App* command, EditOptions& options) {
    return command->add_option("SHEET", options.sheets, "sheet files, edited one after another")
        ->required();
}

}  // namespace

void addEditCommands(CLI::App& app, CliContext& context) {
    // The options live as long as the callbacks that read them.
    auto shared = std::make_shared<EditOptions>();
    EditOptions& bound = *shared;

    auto* palettes = app.add_subcommand(
        "palettes", "sprites to palette N, portrait to N+8 (like \"Switch to palettes N-(N+8)\")");
    palettes->add_option("N", bound.button, "sprite palette, 1-8")
        ->required()
        ->check(CLI::Range(kFirstButton, kLastButton));
    addSheets(palettes, bound);
    palettes->add_flag("--old-portrait", bound.oldPortrait,
                       "the portrait is in the old layout (\"Old tavrel portrait palette\")");
    palettes->callback([&context, shared] {
        const EditOptions& options = *shared;
        const auto sprite = static_cast<std::uint8_t>(options.button);
        const auto portrait = static_cast<std::uint8_t>(options.button + kPortraitOffset);
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ApplyPalettes(context.state, sprite, portrait, options.oldPortrait);
            context.out << path << ": sprites on palette " << int{sprite} << ", "
                        << (options.oldPortrait ? "old" : "new") << "-layout portrait on palette "
                        << int{portrait} << '\n';
        });
    });

    auto* null =
        app.add_subcommand("null-palette", "every pixel to palette 1 (like \"Null palette\")");
    addSheets(null, bound);
    null->callback([&context, shared] {
        const EditOptions& options = *shared;
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ApplyPalettes(context.state, 1, 1, false);
            context.out << path << ": every pixel on palette 1\n";
        });
    });

    auto* copy = app.add_subcommand("copy-palette", "copy palette FROM over palette TO");
    copy->add_option("FROM", bound.from, "source palette, 1-16")
        ->required()
        ->check(CLI::Range(1, sheet::kPaletteCount));
    copy->add_option("TO", bound.to, "target palette, 1-16")
        ->required()
        ->check(CLI::Range(1, sheet::kPaletteCount));
    addSheets(copy, bound);
    copy->callback([&context, shared] {
        const EditOptions& options = *shared;
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::CopyPalette(context.state, static_cast<std::uint8_t>(options.from - 1),
                               static_cast<std::uint8_t>(options.to - 1));
            context.out << path << ": palette " << options.from << " copied over palette "
                        << options.to << '\n';
        });
    });

    auto* convert = app.add_subcommand(
        "convert-new", "portrait band to the new layout (like \"Convert to new tavrel\")");
    addSheets(convert, bound);
    convert->callback([&context, shared] {
        const EditOptions& options = *shared;
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ConvertToNewLayout(context.state);
            context.out << path << ": portrait band moved to the new layout\n";
        });
    });

    auto* revert = app.add_subcommand(
        "revert-old", "portrait band back to the old layout (like \"Revert to old tavrel\")");
    addSheets(revert, bound);
    revert->callback([&context, shared] {
        const EditOptions& options = *shared;
        context.forEachSheet(options.sheets, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::RevertToOldLayout(context.state);
            context.out << path << ": portrait band moved to the old layout\n";
        });
    });
}

}  // namespace cli
