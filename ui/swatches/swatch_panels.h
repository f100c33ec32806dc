#pragma once

#include <QRgb>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ui {

class LoadedSheet;
class SwatchPanel;

// Whether the swatch of colour-table entry `entry` (0-255) shows a colour of the loaded file:
// every swatch before a file is loaded, none of a truecolour picture's, the first 16 of a
// 16-colour bitmap's. An empty swatch has nothing to outline or work on.
bool swatchFilled(const LoadedSheet& document, int entry);

// The window's two swatch panels as one: Image2 with palettes 1-8 and Image3 with palettes 9-16.
// What is done to both, or to whichever one shows an entry, is done here once.
class SwatchPanels {
public:
    SwatchPanels(SwatchPanel& sprite, SwatchPanel& portrait);

    SwatchPanel& sprite() const { return *m_panels[0]; }
    SwatchPanel& portrait() const { return *m_panels[1]; }
    // Both panels, Image2 first.
    const std::array<SwatchPanel*, 2>& both() const { return m_panels; }

    // The panel that `object` is, or nullptr.
    SwatchPanel* panelOf(const QObject* object) const;

    // Draws every cell of both panels in the colour of the colour-table entry (0-255) it shows.
    void drawColours(const std::function<QRgb(int entry)>& colourOf) const;
    // Outlines the cell of `entry` (0-255) as the pointed one, on whichever panel shows it.
    void setPointedEntry(std::optional<int> entry) const;
    // Marks the cells of `entries` (0-255) on whichever panels show them.
    void setMarkedEntries(const std::vector<int>& entries) const;
    // Watches both panels' events.
    void installEventFilter(QObject* filter) const;

private:
    std::array<SwatchPanel*, 2> m_panels;
};

}  // namespace ui
