#include "cli/commands.h"

#include <cstring>

#include "sheet/edit_definitions.h"
#include "sheet/spread/spread_edit.h"

namespace cli {

namespace {

const Command kCommands[] = {
    {sheet::edits::kPalettesCommand.command, sheet::edits::kPalettesCommand.help, definePalettes},
    {sheet::edits::kNullPaletteCommand.command, sheet::edits::kNullPaletteCommand.help,
     defineNullPalette},
    {sheet::edits::kCopyPaletteCommand.command, sheet::edits::kCopyPaletteCommand.help,
     defineCopyPalette},
    {sheet::edits::kConvertNewCommand.command, sheet::edits::kConvertNewCommand.help,
     defineConvertNew},
    {sheet::edits::kRevertOldCommand.command, sheet::edits::kRevertOldCommand.help,
     defineRevertOld},
    {"info", "whether each file is a sheet, its palettes in use and the palettes its pixels use",
     defineInfo},
    {"normalize", "rewrite bitmaps saved by other programs as standard sheets, keeping every pixel",
     defineNormalize},
    {"export-palette",
     "write palette N of SHEET to a palette file, its format named by its extension",
     defineExportPalette},
    {sheet::edits::kImportPaletteCommand.command, sheet::edits::kImportPaletteCommand.help,
     defineImportPalette},
    {"release",
     "for each sheet in \"raw demo\": one _S file per sprite palette in use and one upright _P "
     "portrait per portrait palette in use (cut from the same name in \"raw\"), into "
     "\"release\" (like \"Create default demo sprites\")",
     defineRelease},
    {"variants",
     "the _S and _P variants each sheet's release would have, and the pairs that look alike "
     "under normal vision, protanopia, deuteranopia and tritanopia",
     defineVariants},
    {sheet::edits::kSpreadCommand.command, sheet::edits::kSpreadCommand.help, defineSpread},
    {"demo", "write a blank demo sheet \"demosprite.bmp\" (like \"Custom demo sprite\")",
     defineDemo},
    {"sample", "write a sample sheet to try the tool on", defineSample},
    {sheet::edits::kShiftPaletteCommand.command, sheet::edits::kShiftPaletteCommand.help,
     defineShiftPalette},
    {sheet::edits::kRampCommand.command, sheet::edits::kRampCommand.help, defineRamp},
    {sheet::edits::kSwapPalettesCommand.command, sheet::edits::kSwapPalettesCommand.help,
     defineSwapPalettes},
};

}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* commandNamed(const char* name) {
    for (const Command& command : kCommands) {
        if (std::strcmp(command.name, name) == 0) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace cli
