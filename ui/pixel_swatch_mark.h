#pragma once

#include <QObject>

class QLabel;

namespace ui {

class PixelUsage;
class SwatchPanel;

// While the pointer rests on a pixel of the sheet view, the swatch of that pixel's entry is
// outlined in its panel; the outline goes when the pointer leaves the view or the sheet is shown
// again. A selection outline on the swatches stays as it is.
class PixelSwatchMark : public QObject {
    Q_OBJECT

public:
    PixelSwatchMark(PixelUsage& usage, QLabel& sheetView, SwatchPanel& spriteSwatches,
                    SwatchPanel& portraitSwatches, QObject* parent);

    // Outlines the swatch of the pixel at a point of the view (x from the left, y from the
    // top), or none outside the picture.
    void pointAt(QPoint point);
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PixelUsage& m_usage;
    QLabel& m_sheetView;
    SwatchPanel& m_spriteSwatches;
    SwatchPanel& m_portraitSwatches;
};

}  // namespace ui
