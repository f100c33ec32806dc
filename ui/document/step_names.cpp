/*
 * Builds the undo and redo names of each edit, translated under the "StepNames" context. Palettes
 * are named by number().
 */
#include "ui/document/step_names.h"

#include <QCoreApplication>

#include "sheet/sheet_layout.h"

namespace ui {

namespace {

// The shared context for every step name here.
QString tr(const char* text) {
    return QCoreApplication::translate("StepNames", text);
}

}  // namespace

QString copyPaletteStep(sheet::PaletteIndex source, sheet::PaletteIndex target) {
    return tr("Copy palette %1 to %2").arg(source.number()).arg(target.number());
}

QString swapPalettesStep(sheet::PaletteIndex first, sheet::PaletteIndex second) {
    return tr("Swap palettes %1 and %2").arg(first.number()).arg(second.number());
}

// The entry is split into a colour within its palette and a 1-based palette number. With 16
// colours per palette, entry 37 gives "Set colour 5 of palette 3".
QString entryColourStep(int entry) {
    return tr("Set colour %1 of palette %2")
        .arg(entry % sheet::kColoursPerPalette)
        .arg(entry / sheet::kColoursPerPalette + 1);
}

QString importPaletteStep(sheet::PaletteIndex palette) {
    return tr("Import palette %1").arg(palette.number());
}

QString variantStep(sheet::PaletteIndex source, sheet::PaletteIndex target) {
    return tr("Variant of palette %1 in palette %2").arg(source.number()).arg(target.number());
}

// The colours are shown as given, not shifted to start at 1.
QString rampStep(sheet::PaletteIndex palette, int first, int last) {
    return tr("Ramp in palette %1 from colour %2 to %3").arg(palette.number()).arg(first).arg(last);
}

// The label constants go through translate, so they are translated like the other names; any kind
// other than Costumes takes the looks label.
QString spreadStep(sheet::SpreadKind kind) {
    return tr(kind == sheet::SpreadKind::Costumes ? sheet::kSpreadCostumesLabel
                                                  : sheet::kSpreadLooksLabel);
}

}  // namespace ui
