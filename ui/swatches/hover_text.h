#pragma once

#include <QObject>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/editor/editor_context.h"

// The tooltips of the swatch cells and of the sheet view's pixels, and the words they show.
namespace ui {

class LoadedSheet;
class SwatchPanel;

// "Palette 3, colour 7 (entry 39): #3A7FC2" for colour-table entry `entry` (0-255), whose four
// bytes (blue, green, red, reserved) start at `entryBytes`.
QString swatchHoverText(int entry, const std::uint8_t* entryBytes);
// The same for entry `entry` drawn in `colour`.
QString swatchHoverText(int entry, QRgb colour);

// What the swatch tooltip adds of an entry's pixels: ", 1,204 pixels (48 in the portrait
// block)", or ", no pixel uses it".
QString pixelCountText(std::uint32_t pixels, std::uint32_t inBlock);

// "x 120, y 45: palette 2, colour 11" for the pixel byte at (x, y), x counted from the left and
// y from the top of the picture.
QString sheetViewHoverText(int x, int y, std::uint8_t pixel);
// The same for a pixel at (x, y) drawn with colour `colour` (0-15) of palette `palette` (0-15),
// as the variant board names a pixel of a variant by the sheet's palette that colours it.
QString pixelHoverText(int x, int y, int palette, int colour);
// "#3A7FC2".
QString colourHexText(QRgb colour);

// The colour-table entry that the loaded file's picture shows at a point (x from the left, y
// from the top): a Sheet's pixel byte, or the entry of the table another file is drawn with;
// nothing outside the picture or for truecolour.
std::optional<std::uint8_t> pixelAt(const LoadedSheet& document, QPoint point);

// Shows, over the swatches and the sheet view, what lies under the pointer in the loaded sheet,
// from the document: a swatch's entry, its colour and how many pixels use it (within the
// portrait block that the window's check box names), a pixel's palette and colour.
class HoverText : public QObject {
    Q_OBJECT

public:
    explicit HoverText(EditorContext& context);

    // The tooltip texts at a point of a swatch panel or of the sheet view; nothing where there
    // is nothing to name (outside the grid or the picture, no sheet loaded).
    std::optional<QString> swatchToolTip(const SwatchPanel& panel, QPoint point) const;
    std::optional<QString> sheetViewToolTip(QPoint point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorContext& m_context;
};

}  // namespace ui
