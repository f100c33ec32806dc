/*
 * Watches the sheet view for tooltip and leave events. A tooltip event looks up the pixel under
 * the pointer and outlines the swatch of its entry. Leaving the view, or any change to the
 * document, clears the outline.
 */
#include "ui/swatches/pixel_swatch_mark.h"

#include <QEvent>
#include <QHelpEvent>
#include <QWidget>

#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_view.h"
#include "ui/swatches/hover_text.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

PixelSwatchMark::PixelSwatchMark(EditorContext& context)
    : QObject(&context.window), m_context(context) {
    m_context.sheetView.installEventFilter(this);
    connect(&m_context.document, &LoadedSheet::changed, this, &PixelSwatchMark::clear);
}

void PixelSwatchMark::pointAt(QPoint point) {
    const auto pixel = pixelAt(m_context.document, m_context.sheetView.picturePoint(point));
    // pixelAt gives nothing off the picture, which clears the outline rather than leaving the last
    // one standing.
    m_context.swatches.setPointedEntry(pixel ? std::optional<int>(*pixel) : std::nullopt);
}

void PixelSwatchMark::clear() {
    m_context.swatches.setPointedEntry(std::nullopt);
}

bool PixelSwatchMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_context.sheetView) {
        if (event->type() == QEvent::ToolTip) {
            pointAt(static_cast<QHelpEvent*>(event)->pos());
        } else if (event->type() == QEvent::Leave) {
            clear();
        }
    }
    // The base filter returns false, so the view still gets these events and shows its own
    // tooltip.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
