/*
 * Splits a table entry into its palette, numbered from 1, and its colour within that palette,
 * numbered from 0.
 */
#include "ui/document/entry_name.h"

#include <QCoreApplication>

#include "sheet/sheet_layout.h"

namespace ui {

QString entryName(int entry) {
    return QCoreApplication::translate("ui::EntryName", "Palette %1, colour %2 (entry %3)")
        .arg(entry / sheet::kColoursPerPalette + 1)
        .arg(entry % sheet::kColoursPerPalette)
        .arg(entry);
}

}  // namespace ui
