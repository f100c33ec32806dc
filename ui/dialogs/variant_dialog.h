#pragma once

#include <QDialog>

#include "sheet/palette_variants.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace ui {

// The choices of a new variant of one palette: the target palette, the entries to change and
// the change in OKLCH (hue rotation in degrees, chroma scale, lightness offset). Every change of
// a choice is announced, so that its owner can preview it.
class VariantDialog : public QDialog {
    Q_OBJECT

public:
    // `source` is the palette the variant is made from; it is also the target at first.
    explicit VariantDialog(sheet::PaletteIndex source, QWidget* parent = nullptr);

    sheet::PaletteIndex source() const { return m_source; }
    // The palette to write and the range of entries (0-15, first <= last).
    sheet::PaletteIndex target() const;
    int firstEntry() const;
    int lastEntry() const;
    sheet::PaletteShift shift() const;

    // The controls, by what they choose.
    QSpinBox& targetBox() const { return *m_target; }
    QSpinBox& firstBox() const { return *m_first; }
    QSpinBox& lastBox() const { return *m_last; }
    QSlider& hueSlider() const { return *m_hue; }
    QSlider& chromaSlider() const { return *m_chroma; }
    QSlider& lightnessSlider() const { return *m_lightness; }

signals:
    // A choice has changed.
    void changed();

private:
    void showValues();

    sheet::PaletteIndex m_source;
    QSpinBox* m_target;
    QSpinBox* m_first;
    QSpinBox* m_last;
    QSlider* m_hue;
    QSlider* m_chroma;
    QSlider* m_lightness;
    QLabel* m_hueValue;
    QLabel* m_chromaValue;
    QLabel* m_lightnessValue;
};

}  // namespace ui
