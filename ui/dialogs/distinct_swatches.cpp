#include "ui/dialogs/distinct_swatches.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace ui {

namespace {

constexpr int kSwatchSize = 24;
// The grid's rows, top to bottom, one column for each colour.
enum GridRow : int { kSwatchRow, kNumberRow, kKeepRow, kMarkRow };
// The ramps' bars take these colours in turn, bright enough for white numbers.
constexpr std::array<const char*, 6> kRampColours = {"#c0392b", "#2468b4", "#218c4a",
                                                     "#8e44ad", "#b8860b", "#16808a"};

}  // namespace

DistinctSwatches::DistinctSwatches(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // No gap between the columns, so that a ramp's bar runs on unbroken under its colours.
    grid->setHorizontalSpacing(0);
    for (int c = 0; c < sheet::kColoursPerPalette; ++c) {
        const auto i = static_cast<std::size_t>(c);
        m_swatch[i] = new QLabel(this);
        m_swatch[i]->setObjectName(QStringLiteral("swatch%1").arg(c));
        m_swatch[i]->setFixedSize(kSwatchSize, kSwatchSize);
        auto* number = new QLabel(QString::number(c), this);
        number->setAlignment(Qt::AlignCenter);
        number->setToolTip(tr("Colour %1 of the base palette.").arg(c));
        m_keep[i] = new QCheckBox(this);
        m_keep[i]->setObjectName(QStringLiteral("keep%1").arg(c));
        m_keep[i]->setToolTip(tr("Ticked, colour %1 stays as the base has it in every palette "
                                 "filled, and is in no ramp.")
                                  .arg(c));
        m_mark[i] = new QLabel(this);
        m_mark[i]->setObjectName(QStringLiteral("ramp%1").arg(c));
        m_mark[i]->setAlignment(Qt::AlignCenter);
        m_mark[i]->setMinimumWidth(kSwatchSize);
        grid->addWidget(m_swatch[i], kSwatchRow, c, Qt::AlignCenter);
        grid->addWidget(number, kNumberRow, c, Qt::AlignCenter);
        grid->addWidget(m_keep[i], kKeepRow, c, Qt::AlignCenter);
        grid->addWidget(m_mark[i], kMarkRow, c);
        connect(m_keep[i], &QCheckBox::toggled, this, [this] {
            showMarks();
            emit keptChanged();
        });
    }
    m_keep[0]->setChecked(true);
    showMarks();
}

void DistinctSwatches::setColours(const sheet::PaletteColours& colours, int palette) {
    for (int c = 0; c < sheet::kColoursPerPalette; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const QColor colour(colours[i].red, colours[i].green, colours[i].blue);
        QPixmap picture(kSwatchSize, kSwatchSize);
        picture.fill(colour);
        m_swatch[i]->setPixmap(picture);
        m_swatch[i]->setToolTip(
            tr("Colour %1 of palette %2: %3.").arg(c).arg(palette).arg(colour.name()));
    }
}

void DistinctSwatches::setRamps(const std::vector<sheet::Ramp>& ramps) {
    m_ramps = ramps;
    showMarks();
}

std::vector<int> DistinctSwatches::keptColours() const {
    std::vector<int> kept;
    for (int c = 0; c < sheet::kColoursPerPalette; ++c) {
        if (m_keep[static_cast<std::size_t>(c)]->isChecked()) {
            kept.push_back(c);
        }
    }
    return kept;
}

QString DistinctSwatches::rampMark(int colour) const {
    return m_mark[static_cast<std::size_t>(colour)]->text();
}

void DistinctSwatches::showMarks() {
    for (int c = 0; c < sheet::kColoursPerPalette; ++c) {
        QLabel* mark = m_mark[static_cast<std::size_t>(c)];
        mark->setText(QString());
        mark->setStyleSheet(QString());
        mark->setToolTip(m_keep[static_cast<std::size_t>(c)]->isChecked()
                             ? tr("Colour %1 is kept: it stays as the base has it.").arg(c)
                             : tr("Colour %1 is in no ramp: it moves on its own.").arg(c));
    }
    for (std::size_t r = 0; r < m_ramps.size(); ++r) {
        const QString style = QStringLiteral("background: %1; color: white; font-weight: bold")
                                  .arg(QString::fromLatin1(kRampColours[r % kRampColours.size()]));
        for (const int c : m_ramps[r]) {
            if (c < 0 || c >= sheet::kColoursPerPalette) {
                continue;
            }
            QLabel* mark = m_mark[static_cast<std::size_t>(c)];
            mark->setText(QString::number(r + 1));
            mark->setStyleSheet(style);
            mark->setToolTip(
                tr("Colour %1 is in ramp %2: its colours turn together, their shading kept.")
                    .arg(c)
                    .arg(r + 1));
        }
    }
}

}  // namespace ui
