/*
 * Treats the two swatch panels as one by repeating each operation over both, translating entries
 * 0-255 through cellOf to whichever panel's cell shows them. swatchFilled decides whether an
 * entry's swatch holds a colour of the loaded file.
 */
#include "ui/swatches/swatch_panels.h"

#include "ui/document/loaded_sheet.h"
#include "ui/swatches/swatch_panel.h"

namespace ui {

bool swatchFilled(const LoadedSheet& document, int entry) {
    // With no file, every entry counts as filled; otherwise only entries below tableSize, so a
    // table of 16 fills entries 0-15.
    return !document.hasFile() || entry < document.tableSize();
}

SwatchPanels::SwatchPanels(SwatchPanel& sprite, SwatchPanel& portrait)
    : m_panels{&sprite, &portrait} {}

SwatchPanel* SwatchPanels::panelOf(const QObject* object) const {
    for (SwatchPanel* panel : m_panels) {
        if (panel == object) {
            return panel;
        }
    }
    return nullptr;
}

void SwatchPanels::drawColours(const std::function<QRgb(int entry)>& colourOf) const {
    for (SwatchPanel* panel : m_panels) {
        panel->drawColours(colourOf);
    }
}

void SwatchPanels::setPointedEntry(std::optional<int> entry) const {
    for (SwatchPanel* panel : m_panels) {
        // The panel that does not show the entry gets nothing, which clears its pointed outline.
        panel->setPointedCell(entry ? panel->cellOf(*entry) : std::nullopt);
    }
}

void SwatchPanels::setMarkedEntries(const std::vector<int>& entries) const {
    for (SwatchPanel* panel : m_panels) {
        // Each panel gets its own list, empty when it shows none of the entries, which clears its
        // marks.
        std::vector<int> cells;
        for (const int entry : entries) {
            if (const auto cell = panel->cellOf(entry)) {
                cells.push_back(*cell);
            }
        }
        panel->setMarkedCells(std::move(cells));
    }
}

void SwatchPanels::installEventFilter(QObject* filter) const {
    for (SwatchPanel* panel : m_panels) {
        panel->installEventFilter(filter);
    }
}

}  // namespace ui
