#include "cli/commands.h"

#include <cstring>

namespace cli {

namespace {

const Command kCommands[] = {
    {"palettes", "sprites to palette N, portrait to N+8 (like \"Switch to palettes N-(N+8)\")",
     definePalettes},
    {"null-palette", "every pixel to palette 1 (like \"Null palette\")", defineNullPalette},
    {"copy-palette", "copy palette FROM over palette TO", defineCopyPalette},
    {"convert-new", "portrait band to the new layout (like \"Convert to new tavrel\")",
     defineConvertNew},
    {"revert-old", "portrait band back to the old layout (like \"Revert to old tavrel\")",
     defineRevertOld},
    {"info", "whether each file is a sheet, its palettes in use and the palettes its pixels use",
     defineInfo},
    {"normalize", "rewrite bitmaps saved by other programs as standard sheets, keeping every pixel",
     defineNormalize},
    {"export-palette",
     "write palette N of SHEET to a palette file, its format named by its extension",
     defineExportPalette},
    {"import-palette",
     "replace the first colours of palette N of SHEET by those of a palette file (up to 16)",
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
    {"spread",
     "new colours for the costumes (or, with --portraits, the looks) so that no two look "
     "alike under normal vision or a colour vision deficiency",
     defineSpread},
    {"demo", "write a blank demo sheet \"demosprite.bmp\" (like \"Custom demo sprite\")",
     defineDemo},
    {"sample", "write a sample sheet to try the tool on", defineSample},
    {"shift-palette", "palette TO gets palette FROM with colours shifted in OKLCH",
     defineShiftPalette},
    {"ramp", "colours of palette N between A and B become even steps from A to B in OKLab",
     defineRamp},
    {"swap-palettes", "palettes A and B exchange their colours", defineSwapPalettes},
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
