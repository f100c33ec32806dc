#pragma once

#include <QImage>
#include <QPoint>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QFocusEvent;
class QMouseEvent;
class QPaintEvent;

namespace ui {

// One panel of colour swatches: 128 colour-table entries as an 8 x 16 grid of 12 x 12 cells,
// two cell rows per palette. The panel owns the grid's geometry (which cell, palette row and
// entry lie under a point) and a 96 x 193 drawing surface that starts white and keeps what is
// drawn on it until it is drawn over; it shows that surface and reports presses, releases, moves
// and double clicks with panel-relative coordinates. What they mean is up to its owner.
class SwatchPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 193;
    static constexpr int kCellSize = 12;
    static constexpr int kCellsPerRow = 8;
    static constexpr int kEntriesPerPanel = 128;
    // The grid covers pixel rows 0-191; the last row of the surface is never drawn.
    static constexpr int kGridHeight = kEntriesPerPanel / kCellsPerRow * kCellSize;
    // Each palette fills two cell rows.
    static constexpr int kPaletteRowHeight = 2 * kCellSize;
    static constexpr int kPalettesPerPanel = kGridHeight / kPaletteRowHeight;

    // `paletteOffset` is the palette index of the panel's first palette (0 or 8).
    explicit SwatchPanel(int paletteOffset, QWidget* parent = nullptr);

    int paletteOffset() const { return m_paletteOffset; }

    // Draws cell i (0-127) in `colour`: the whole 12 x 12 cell, as six nested one-pixel
    // outlines would cover it.
    void drawCell(int i, QRgb colour);

    // Draws every cell in the colour of the colour-table entry (0-255) it shows.
    void drawColours(const std::function<QRgb(int entry)>& colourOf);
    // Draws every cell from the colour table of a Sheet's bytes, which reach at least the pixel
    // data.
    void drawColourTable(const std::uint8_t* sheetBytes);
    // Draws every cell in the colour it has on `surface`, an earlier surface() of a panel.
    void drawCellsFrom(const QImage& surface);

    // Cells (0-127) shown with a selection outline over the surface, which keeps its pixels.
    void setMarkedCells(std::vector<int> cells);
    const std::vector<int>& markedCells() const { return m_marked; }

    // One cell (0-127) outlined as the swatch of the pixel under the pointer, beneath any
    // selection outline; nothing for none.
    void setPointedCell(std::optional<int> cell);
    std::optional<int> pointedCell() const { return m_pointed; }

    // The cell (0-127) that the keyboard works on, drawn with a dashed outline over the others
    // while the panel has the focus and the focus cue is shown; nothing for none.
    void setFocusedCell(std::optional<int> cell);
    std::optional<int> focusedCell() const { return m_focused; }
    // Whether the focused cell is drawn: as in the platform's own views, only once the keyboard
    // is used. Tab and Shift+Tab into the panel show it, a mouse press in the panel hides it.
    void setFocusCueShown(bool shown);
    bool focusCueShown() const { return m_focusCue; }

    // Where a keyboard's context menu opens: at the focused cell, as Qt asks a widget for the
    // Menu key.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The drawing surface as it stands.
    const QImage& surface() const { return m_surface; }

    // The palette row (0-7 within this panel) under a panel-relative point, or nothing when the
    // point lies outside the grid (left of or above it, at X >= 96 or at Y >= 192).
    static std::optional<int> paletteRowAt(QPoint point);
    // The cell (0-127) under a panel-relative point, or nothing outside the grid.
    static std::optional<int> cellAt(QPoint point);
    // Where cell i (0-127) lies on the panel.
    static QRect cellRect(int i);

    // The colour-table entry (0-255) that cell i (0-127) of this panel shows.
    int entryOf(int i) const;
    // The entry under a panel-relative point, or nothing outside the grid.
    std::optional<int> entryAt(QPoint point) const;
    // The cell of this panel that shows entry `entry` (0-255), or nothing when the other panel
    // shows it.
    std::optional<int> cellOf(int entry) const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    // The pointer moved with a button held (or anyway, while mouse tracking is on).
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point);
    void mouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_paletteOffset;
    QImage m_surface;
    std::vector<int> m_marked;
    std::optional<int> m_pointed;
    std::optional<int> m_focused;
    bool m_focusCue = false;
    // Whether a repaint has been asked for and has not run yet.
    bool m_repaintPending = false;
};

}  // namespace ui
