#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/number_options.h"
#include "sheet/edit_cycle.h"
#include "sheet/edit_definitions.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_layout.h"

namespace cli {

namespace {

struct PaletteFileOptions {
    std::string sheet;
    int palette = 0;
    std::string file;
    // The import's first colour written.
    int at = 0;
};

// SHEET N FILE, the arguments that both commands take.
void addArguments(CLI::App& command, PaletteFileOptions& options, const std::string& help) {
    pathOption(command.add_option("SHEET", options.sheet, "the sheet file"))->required();
    command.add_option("N", options.palette, "palette number, 1-16")
        ->required()
        ->check(wholeNumberIn(1, sheet::kPaletteCount));
    pathOption(command.add_option("FILE", options.file, help))->required();
}

// "the palette file to write: .pal (JASC-PAL), ..." from the one list of formats.
std::string fileHelp(const char* what) {
    std::string help = std::string("the palette file to ") + what + ":";
    for (const sheet::PaletteFileKind& kind : sheet::paletteFileKinds()) {
        help +=
            std::string(help.back() == ':' ? " " : ", ") + kind.extension + " (" + kind.name + ")";
    }
    return help;
}

}  // namespace

void defineExportPalette(CLI::App& command, CliContext& context) {
    // The options live as long as the callback, which reads them.
    auto shared = std::make_shared<PaletteFileOptions>();
    addArguments(command, *shared, fileHelp("write"));
    command.callback([&context, shared] {
        const PaletteFileOptions& options = *shared;
        context.forEachSheet({options.sheet}, [&](const std::string& path) {
            context.state.SheetPath = path;
            sheet::ExportPalette(context.state, sheet::PaletteIndex::fromNumber(options.palette),
                                 options.file);
            context.out << path << ": palette " << options.palette << " written to " << options.file
                        << " (" << sheet::paletteFormatName(sheet::paletteFormatOf(options.file))
                        << ")\n";
        });
    });
}

void defineImportPalette(CLI::App& command, CliContext& context) {
    auto shared = std::make_shared<PaletteFileOptions>();
    addArguments(command, *shared, fileHelp("read"));
    command
        .add_option("--at", shared->at,
                    "the palette's colour that the file's first colour goes to, 0-15; 1 "
                    "keeps colour 0, the background (default 0)")
        ->check(CLI::Range(0, sheet::kColoursPerPalette - 1));
    command.callback([&context, shared] {
        const PaletteFileOptions& options = *shared;
        context.forEachSheet({options.sheet}, [&](const std::string& path) {
            context.state.SheetPath = path;
            const sheet::NamedEdit edit =
                sheet::edits::importPalette(context.state.Files,
                                            sheet::PaletteIndex::fromNumber(options.palette),
                                            options.file, options.at)
                    .edit;
            sheet::EditSheet(context.state, edit.change);
            context.out << path << ": " << edit.confirmation << '\n';
        });
    });
}

}  // namespace cli
