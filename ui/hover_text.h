#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

#include "sheet/working_state.h"

class QLabel;
class QWidget;

// The tooltips of the swatch cells and of the sheet view's pixels, and the words they show.
namespace ui {

class SwatchPanel;

// "Palette 3, colour 7 (entry 39): #3A7FC2" for colour-table entry `entry` (0-255), whose four
// bytes (blue, green, red, reserved) start at `entryBytes`.
QString swatchHoverText(int entry, const std::uint8_t* entryBytes);

// "Palette 3, colour 7 (entry 39)": the entry's name alone, as the colour dialog's title.
QString entryName(int entry);

// "x 120, y 45: palette 2, colour 11" for the pixel byte at (x, y), x counted from the left and
// y from the top of the picture.
QString sheetViewHoverText(int x, int y, std::uint8_t pixel);

// The colour-table entry whose cell lies under a point of the swatch panel that starts at
// palette index `paletteOffset` (0 or 8), or nothing outside the grid.
std::optional<int> swatchEntryAt(int paletteOffset, QPoint point);

// Shows, over the swatches and the sheet view, what lies under the pointer in the loaded sheet.
class HoverText : public QObject {
    Q_OBJECT

public:
    HoverText(QWidget& window, sheet::WorkingState& state, QLabel& sheetView,
              SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches);

    // The tooltip texts at a point of a swatch panel or of the sheet view; nothing where there
    // is nothing to name (outside the grid or the picture, no sheet loaded).
    std::optional<QString> swatchToolTip(const SwatchPanel& panel, QPoint point) const;
    std::optional<QString> sheetViewToolTip(QPoint point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sheet::WorkingState& m_state;
    QLabel& m_sheetView;
    SwatchPanel& m_spriteSwatches;
    SwatchPanel& m_portraitSwatches;
};

}  // namespace ui
