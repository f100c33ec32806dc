#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_layout.h"

namespace cli {

namespace {

struct PaletteFileOptions {
    std::string sheet;
    int palette = 0;
    std::string file;
};

// SHEET N FILE, the arguments that both commands take.
void addArguments(CLI::App* command, PaletteFileOptions& options, const char* fileHelp) {
    command->add_option("SHEET", options.sheet, "the sheet file")->required();
    command->add_option("N", options.palette, "palette number, 1-16")
        ->required()
        ->check(CLI::Range(1, sheet::kPaletteCount));
    command->add_option("FILE", options.file, fileHelp)->required();
}

}  // namespace

void addPaletteCommands(CLI::App& app, CliContext& context) {
    // The options live as long as the callbacks that read them.
    auto exported = std::make_shared<PaletteFileOptions>();
    auto* exportCommand = app.add_subcommand(
        "export-palette", "write palette N of SHEET to a .pal (JASC), .gpl (GIMP) or .act file");
    addArguments(exportCommand, *exported, "the palette file to write, .pal, .gpl or .act");
    exportCommand->callback([&context, exported] {
        const PaletteFileOptions& options = *exported;
        context.forEachSheet({options.sheet}, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ExportPalette(context.state, options.palette - 1, options.file);
            context.out << path << ": palette " << options.palette << " written to " << options.file
                        << " (" << sheet::paletteFormatName(sheet::paletteFormatOf(options.file))
                        << ")\n";
        });
    });

    auto imported = std::make_shared<PaletteFileOptions>();
    auto* importCommand = app.add_subcommand(
        "import-palette", "replace palette N of SHEET by the first 16 colours of a palette file");
    addArguments(importCommand, *imported, "the palette file to read, .pal, .gpl or .act");
    importCommand->callback([&context, imported] {
        const PaletteFileOptions& options = *imported;
        context.forEachSheet({options.sheet}, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ImportPalette(context.state, options.palette - 1, options.file);
            context.out << path << ": palette " << options.palette << " read from " << options.file
                        << '\n';
        });
    });
}

}  // namespace cli
