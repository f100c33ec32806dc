#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "sheet/spread/spread_ramps.h"

class QCheckBox;
class QLabel;

namespace ui {

// The base palette's sixteen colours in a row, each with the box that keeps it as the base has
// it and, under it, the ramp it turns with: a bar in one colour per ramp, numbered, so that a
// modder sees which colours move together.
class DistinctSwatches : public QWidget {
    Q_OBJECT

public:
    explicit DistinctSwatches(QWidget* parent = nullptr);

    // The colours of palette `palette` (1-16), shown and named in the tooltips.
    void setColours(const sheet::PaletteColours& colours, int palette);
    // The ramps shown under the colours; a colour in none moves on its own.
    void setRamps(const std::vector<sheet::Ramp>& ramps);

    // The colours ticked, ascending.
    std::vector<int> keptColours() const;
    QCheckBox& keepBox(int colour) const { return *m_keep[static_cast<std::size_t>(colour)]; }
    // What the bar under colour `colour` says: its ramp's number, or nothing.
    QString rampMark(int colour) const;

signals:
    // A colour was ticked or unticked.
    void keptChanged();

private:
    void showMarks();

    std::array<QLabel*, sheet::kColoursPerPalette> m_swatch{};
    std::array<QCheckBox*, sheet::kColoursPerPalette> m_keep{};
    std::array<QLabel*, sheet::kColoursPerPalette> m_mark{};
    std::vector<sheet::Ramp> m_ramps;
};

}  // namespace ui
