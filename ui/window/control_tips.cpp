#include "ui/window/control_tips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "sheet/pixel_edits.h"
#include "sheet/sheet_layout.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_view.h"
#include "ui/editor/sheet_access.h"
#include "ui/swatches/swatch_panel.h"

namespace ui {

namespace {

// The load command's key as the platform writes it ("Ctrl+O").
QString loadKey() {
    return QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText);
}

}  // namespace

ControlTips::ControlTips(EditorContext& context) : QObject(&context.window), m_context(context) {
    const WindowControls& controls = m_context.controls;
    setTip(controls.load,
           tr("Load a spritesheet (%1): opens a 256 × 488 8-bit BMP sheet, whose every "
              "edit is then written to the file at once.")
               .arg(loadKey()));
    setTip(controls.spriteCaption,
           tr("Spritesheet: palettes 1-8, which colour the sprites, in the panel "
              "below."));
    setTip(controls.portraitCaption,
           tr("Portait: palettes 9-16, which colour the portrait, in the panel below."));
    const QString panelUse =
        tr("drag a palette onto another to copy it, double-click a colour to change it, "
           "right-click for the palette's menu; by keyboard, Tab here, then the arrow keys, "
           "Enter, Ctrl+C and Ctrl+V.");
    setTip(controls.spriteSwatches,
           tr("The colours of palettes 1-8, two rows each: %1").arg(panelUse));
    setTip(controls.portraitSwatches,
           tr("The colours of palettes 9-16, two rows each: %1").arg(panelUse));
    setTip(controls.nullPalette, tr("Null palette: puts every pixel, the portrait included, on "
                                    "palette 1."));
    // One button per sprite palette, 1-8.
    for (int n = 1; n <= sheet::kPaletteCount - sheet::kPortraitPaletteStep; ++n) {
        const int portrait = n + sheet::kPortraitPaletteStep;
        setTip(controls.paletteButtons[static_cast<std::size_t>(n - 1)],
               tr("Switch to palettes %1-%2: puts every sprite pixel on palette %1 and the "
                  "portrait block on palette %2, each keeping its colour number.")
                   .arg(n)
                   .arg(portrait));
    }
    setTip(controls.revertLayout,
           tr("Revert to old tavrel: moves the portrait band from rows 0-31 back to "
              "rows 200-231, the old layout."));
    setTip(controls.convertLayout,
           tr("Convert to new tavrel: moves the portrait band from rows 200-231 to "
              "rows 0-31, the new layout."));
    setTip(controls.defaultDemo,
           tr("Create default demo sprites: the release export is done by the "
              "variant board's \"Write release…\" and by sheetpal-cli release."));
    setTip(controls.customDemo,
           tr("Custom demo sprite: the demo sheet is written by sheetpal-cli demo."));
    setTip(controls.oldPortraitBox,
           tr("Old tavrel portrait palette: ticked, the palette buttons colour the "
              "portrait where the old layout keeps it; unticked, where the new "
              "layout does."));
    showSheetAreaTip();
    connect(&m_context.document, &LoadedSheet::changed, this, &ControlTips::showSheetAreaTip);
}

void ControlTips::setTip(QWidget* control, const QString& tip) {
    control->setToolTip(tip);
}

QString ControlTips::sheetAreaTip() const {
    if (!m_context.document.hasFile()) {
        return tr("Drop a sheet here, or Load a spritesheet (%1)").arg(loadKey());
    }
    return tr("%1 at 1:1: rest the pointer on a pixel to name its palette and colour; drop "
              "another sheet here to load it, right-click for the window's menu.")
        .arg(QFileInfo(fromNativePath(m_context.state.SheetPath)).fileName());
}

void ControlTips::showSheetAreaTip() {
    const QString tip = sheetAreaTip();
    setTip(m_context.controls.sheetFrame, tip);
    setTip(m_context.controls.sheetView, tip);
}

}  // namespace ui
