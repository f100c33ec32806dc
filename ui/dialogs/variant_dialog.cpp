/*
 * Builds the variant dialog as a form: the target spin box, the entry range as two spin boxes in
 * one row, a note on entry 0, three sliders each with a label showing its value, then OK and
 * Cancel. Each change of a spin box or slider emits changed, and a slider change first refreshes
 * the value labels. The getters read the controls directly, turning slider steps into the shift's
 * units: hue stays in whole degrees, while chroma and lightness are divided by 100.
 */
#include "ui/dialogs/variant_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "sheet/sheet_layout.h"

namespace ui {

namespace {

// What a slider ranges over, in its steps, and where it starts.
struct SliderSteps {
    int low;
    int high;
    int start;
};

// The slider steps: one degree of hue, one hundredth of chroma scale and of lightness; each
// starts at no change.
constexpr SliderSteps kHueDegrees{-180, 180, 0};
constexpr SliderSteps kChromaPercent{0, 300, 100};
constexpr SliderSteps kLightnessHundredths{-100, 100, 0};
constexpr double kPercent = 100.0;

// The range is set before the value, so the value is not clamped to QSpinBox's default range of 0
// to 99 first.
QSpinBox* makeBox(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Range before value, as in makeBox: QSlider's default 0 to 99 would turn a start of -180 into 0.
QSlider* makeSlider(QWidget* parent, const char* name, SliderSteps steps) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(steps.low, steps.high);
    slider->setValue(steps.start);
    return slider;
}

// A slider with its value written beside it.
QWidget* withValue(QWidget* parent, QSlider* slider, QLabel* value) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider->setParent(row);
    value->setParent(row);
    // Reserving room for the widest hue text keeps the slider's length steady while the label's
    // text changes.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-180°  ")));
    layout->addWidget(slider, 1);
    layout->addWidget(value);
    return row;
}

}  // namespace

// The controls are made in the initializer list with this dialog as parent. The target box counts
// palettes from 1 and starts at the source's number; both range ends cover 0 to kColoursPerPalette
// - 1.
VariantDialog::VariantDialog(sheet::PaletteIndex source, QWidget* parent)
    : QDialog(parent),
      m_source(source),
      m_target(makeBox(this, "target", 1, sheet::kPaletteCount, source.number())),
      m_first(makeBox(this, "firstEntry", 0, sheet::kColoursPerPalette - 1,
                      sheet::kDefaultFirstShiftedEntry)),
      m_last(makeBox(this, "lastEntry", 0, sheet::kColoursPerPalette - 1,
                     sheet::kDefaultLastShiftedEntry)),
      m_hue(makeSlider(this, "hue", kHueDegrees)),
      m_chroma(makeSlider(this, "chroma", kChromaPercent)),
      m_lightness(makeSlider(this, "lightness", kLightnessHundredths)),
      m_hueValue(new QLabel(this)),
      m_chromaValue(new QLabel(this)),
      m_lightnessValue(new QLabel(this)) {
    setObjectName(QStringLiteral("VariantDialog"));
    setWindowTitle(tr("New variant of palette %1").arg(source.number()));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Write to palette:"), m_target);
    auto* range = new QWidget(this);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(m_first);
    rangeLayout->addWidget(new QLabel(tr("to"), range));
    rangeLayout->addWidget(m_last);
    m_first->setParent(range);
    m_last->setParent(range);
    form->addRow(tr("Colours:"), range);
    auto* background = new QLabel(tr("Colour 0, the background, keeps its colour unless the "
                                     "range starts at 0."),
                                  this);
    background->setObjectName(QStringLiteral("backgroundNote"));
    background->setWordWrap(true);
    // An empty label puts the note under the field column.
    form->addRow(QString(), background);
    form->addRow(tr("Hue rotation:"), withValue(this, m_hue, m_hueValue));
    form->addRow(tr("Chroma scale:"), withValue(this, m_chroma, m_chromaValue));
    form->addRow(tr("Lightness offset:"), withValue(this, m_lightness, m_lightnessValue));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The two ends of the range keep their order: moving one past the other moves both.
    connect(m_first, &QSpinBox::valueChanged, this,
            [this](int first) { m_last->setValue(std::max(first, m_last->value())); });
    // Each end only pushes the other outward. From first 3 and last 8, raising first to 10 sets
    // last to max(10, 8) = 10; that change sets first to min(10, 10) = 10, its current value, so
    // no further signal follows.
    connect(m_last, &QSpinBox::valueChanged, this,
            [this](int last) { m_first->setValue(std::min(last, m_first->value())); });
    // Moving one end past the other changes both boxes, so changed is emitted twice.
    for (QSpinBox* box : {m_target, m_first, m_last}) {
        connect(box, &QSpinBox::valueChanged, this, &VariantDialog::changed);
    }
    for (QSlider* slider : {m_hue, m_chroma, m_lightness}) {
        connect(slider, &QSlider::valueChanged, this, [this] {
            showValues();
            emit changed();
        });
    }
    // The sliders got their start values before these connections, so the labels are filled here
    // once.
    showValues();
}

// The box holds the 1-based number, which fromNumber turns back into an index.
sheet::PaletteIndex VariantDialog::target() const {
    return sheet::PaletteIndex::fromNumber(m_target->value());
}

int VariantDialog::firstEntry() const {
    return m_first->value();
}

int VariantDialog::lastEntry() const {
    return m_last->value();
}

// Hue 30, chroma 150 and lightness -20 give {30.0, 1.5, -0.2}, in the order hue, chroma,
// lightness.
sheet::PaletteShift VariantDialog::shift() const {
    return {static_cast<double>(m_hue->value()), m_chroma->value() / kPercent,
            m_lightness->value() / kPercent};
}

void VariantDialog::showValues() {
    m_hueValue->setText(QStringLiteral("%1°").arg(m_hue->value()));
    // Two decimals, so the start value of 100 reads ×1.00.
    m_chromaValue->setText(QStringLiteral("×%1").arg(m_chroma->value() / kPercent, 0, 'f', 2));
    m_lightnessValue->setText(QStringLiteral("%1").arg(m_lightness->value() / kPercent, 0, 'f', 2));
}

}  // namespace ui
