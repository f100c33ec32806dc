#include "ui/window/sheet_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "sheet/sheet_error.h"
#include "ui/editor/drop_under_box.h"
#include "ui/editor/sheet_access.h"
#include "ui/swatches/palette_file_drop.h"

namespace ui {

namespace {

// The first local file among dropped data, if any.
std::optional<QString> droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}

}  // namespace

SheetDrop::SheetDrop(EditorContext& context) : QObject(&context.window), m_context(context) {
    m_context.window.setAcceptDrops(true);
    m_context.window.installEventFilter(this);
}

bool SheetDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_context.window ||
        (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove &&
         event->type() != QEvent::Drop)) {
        return false;
    }
    // Drag-enter and drag-move events are drop events too.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> file = droppedFile(drop->mimeData());
    if (!file) {
        drop->ignore();
        return true;
    }
    if (refuseDropUnderBox(*this, m_context, *drop, *file, "not loaded")) {
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // A palette file is imported where it is dropped on the swatches, never shown as a
        // picture.
        const bool palette = PaletteFileDrop::droppedPaletteFile(drop->mimeData()).has_value();
        // Loaded once the drop is over, so that a message box does not hold up the program the
        // file came from.
        QMetaObject::invokeMethod(
            this,
            [this, palette, path = *file] {
                m_context.run([this, palette, &path] {
                    if (palette) {
                        throw sheet::SheetError(toNativePath(path) +
                                                ": a palette file, not a picture; drop it on a "
                                                "palette's swatch rows to import it there");
                    }
                    m_context.requests.loadSheet(path);
                });
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace ui
