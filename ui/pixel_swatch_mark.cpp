#include "ui/pixel_swatch_mark.h"

#include <QHelpEvent>
#include <QLabel>

#include "ui/hover_text.h"
#include "ui/pixel_usage.h"
#include "ui/swatch_panel.h"

namespace ui {

PixelSwatchMark::PixelSwatchMark(PixelUsage& usage, QLabel& sheetView, SwatchPanel& spriteSwatches,
                                 SwatchPanel& portraitSwatches, QObject* parent)
    : QObject(parent),
      m_usage(usage),
      m_sheetView(sheetView),
      m_spriteSwatches(spriteSwatches),
      m_portraitSwatches(portraitSwatches) {
    m_sheetView.installEventFilter(this);
}

void PixelSwatchMark::pointAt(QPoint point) {
    const auto pixel = pixelAt(m_usage, point);
    if (!pixel) {
        clear();
        return;
    }
    m_spriteSwatches.setPointedCell(m_spriteSwatches.cellOf(*pixel));
    m_portraitSwatches.setPointedCell(m_portraitSwatches.cellOf(*pixel));
}

void PixelSwatchMark::clear() {
    m_spriteSwatches.setPointedCell(std::nullopt);
    m_portraitSwatches.setPointedCell(std::nullopt);
}

bool PixelSwatchMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_sheetView) {
        if (event->type() == QEvent::ToolTip) {
            pointAt(static_cast<QHelpEvent*>(event)->pos());
        } else if (event->type() == QEvent::Leave) {
            clear();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
