#pragma once

#include <QObject>
#include <QPoint>

#include "ui/editor/editor_context.h"

namespace ui {

// While the pointer rests on a pixel of the sheet view, the swatch of that pixel's entry is
// outlined in its panel; the outline goes when the pointer leaves the view or the sheet changes.
// A selection outline on the swatches stays as it is.
class PixelSwatchMark : public QObject {
    Q_OBJECT

public:
    explicit PixelSwatchMark(EditorContext& context);

    // Outlines the swatch of the pixel at a point of the view, or none outside the picture.
    void pointAt(QPoint point);
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorContext& m_context;
};

}  // namespace ui
