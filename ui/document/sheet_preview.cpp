/*
 * Previews an edit by applying it to a copy of the loaded document's bytes and handing the result
 * to LoadedSheet to show. The Esc shortcut on the window follows the document's shownChanged
 * signal, so it is live only while a preview is shown. The document's previewEnded signal is
 * passed on as ended().
 */
#include "ui/document/sheet_preview.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <vector>

#include "ui/document/loaded_sheet.h"

namespace ui {

SheetPreview::SheetPreview(QWidget& window, LoadedSheet& document)
    : QObject(&window),
      m_document(document),
      m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), &window)) {
    // Disabled until the document shows a preview, so Esc does nothing here otherwise.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &SheetPreview::end);
    connect(&m_document, &LoadedSheet::shownChanged, this,
            [this] { m_escape->setEnabled(m_document.previewShown()); });
    connect(&m_document, &LoadedSheet::previewEnded, this, &SheetPreview::ended);
}

bool SheetPreview::active() const {
    return m_document.previewShown();
}

bool SheetPreview::show(const sheet::SheetEdit& edit) {
    if (!m_document.isSheet()) {
        end();
        return false;
    }
    // A copy, so the edit never touches the document's own bytes.
    std::vector<std::uint8_t> bytes = m_document.bytes();
    try {
        edit.apply(bytes);
    } catch (const std::exception&) {
        end();
        return false;
    }
    m_document.showPreview(std::move(bytes));
    emit editShown();
    return true;
}

void SheetPreview::showView(const QImage& picture) {
    m_document.showPicturePreview(picture);
}

void SheetPreview::end() {
    m_document.endPreview();
}

}  // namespace ui
