#include "ui/swatches/palette_file_drop.h"
#include "ui/document/loaded_sheet.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "sheet/edit_definitions.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/editor/drop_under_box.h"
#include "ui/editor/sheet_access.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

PaletteFileDrop::PaletteFileDrop(EditorContext& context)
    : QObject(&context.window), m_context(context) {
    for (SwatchPanel* panel : m_context.swatches.both()) {
        panel->setAcceptDrops(true);
    }
    m_context.swatches.installEventFilter(this);
}

std::optional<QString> PaletteFileDrop::droppedPaletteFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        try {
            sheet::paletteFormatOf(toNativePath(path));
            return path;
        } catch (const sheet::SheetError&) {
            // No palette format's extension: a picture, perhaps, for the window to load.
        }
    }
    return std::nullopt;
}

std::optional<int> PaletteFileDrop::paletteAt(const SwatchPanel& panel, QPoint point) {
    const std::optional<int> entry = panel.entryAt(point);
    if (!entry) {
        return std::nullopt;
    }
    return *entry / sheet::kColoursPerPalette;
}

void PaletteFileDrop::importDropped(int paletteIndex, const QString& path) {
    const sheet::PaletteIndex palette = sheet::PaletteIndex::fromIndex(paletteIndex);
    const sheet::edits::PaletteImportEdit made =
        sheet::edits::importPalette(m_context.state.Files, palette, toNativePath(path));
    m_context.document.apply(made.edit);
    m_context.requests.notify(SwatchMenu::importNotice(palette.number(), path, made.taken));
}

bool PaletteFileDrop::eventFilter(QObject* watched, QEvent* event) {
    SwatchPanel* panel = m_context.swatches.panelOf(watched);
    if (panel == nullptr || (event->type() != QEvent::DragEnter &&
                             event->type() != QEvent::DragMove && event->type() != QEvent::Drop)) {
        return false;
    }
    // Drag-enter and drag-move events are drop events too.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> file = droppedPaletteFile(drop->mimeData());
    if (!file) {
        // Not a palette file: the window takes it.
        return false;
    }
    const std::optional<int> palette = paletteAt(*panel, drop->position().toPoint());
    if (!palette) {
        // Beside the grid: nowhere to import it, and no picture to load either.
        if (event->type() == QEvent::DragEnter) {
            // Accepted, so that moves over the grid arrive; only a drop there imports.
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    if (refuseDropUnderBox(*this, m_context, *drop, *file, "not imported")) {
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // Imported once the drop is over, so that a message box does not hold up the program
        // the file came from.
        QMetaObject::invokeMethod(
            this,
            [this, index = *palette, path = *file] {
                m_context.run([this, index, &path] { importDropped(index, path); });
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace ui
