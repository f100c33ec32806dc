#include "ui/window/sheet_drop.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "sheet/sheet_error.h"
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

// Whether a box is open over `window`, or any modal one: a question, a notice, a dialog.
bool boxOpen(const QWidget& window) {
    if (QApplication::activeModalWidget() != nullptr) {
        return true;
    }
    const QList<QDialog*> dialogs = window.findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const QDialog* dialog) { return dialog->isVisible(); });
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
    if (event->type() == QEvent::Drop && boxOpen(m_context.window)) {
        // Loaded under an open box, the file would leave the box asking about, or telling of,
        // a sheet no longer shown.
        drop->ignore();
        const QString name = QFileInfo(*file).fileName();
        QMetaObject::invokeMethod(
            this,
            [this, name] {
                m_context.run([&name] {
                    throw sheet::SheetError(
                        toNativePath(name) +
                        ": not loaded, since a box of the window is open; close it, then drop "
                        "the file again");
                });
            },
            Qt::QueuedConnection);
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
