#include "ui/dialogs/distinct_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "sheet/spread/number_lists.h"
#include "sheet/variant_likeness.h"
#include "ui/dialogs/distinct_swatches.h"

namespace ui {

namespace {

constexpr int kLooksItem = 1;
constexpr int kShiftItem = 1;
constexpr int kFigureDigits = 3;
constexpr const char* kAlikeStyle = "color: #c02010; font-weight: bold";

QString figure(double distance) {
    return QString::number(distance, 'f', kFigureDigits);
}

// "S6", "P2": a palette of the kind as the release names its file.
QString paletteName(sheet::SpreadKind kind, int palette) {
    return QString::fromLatin1(sheet::variantLetter(sheet::variantKindOf(kind))) +
           QString::number(palette - sheet::kindFirstPalette(kind) + 1);
}

QString pairText(sheet::SpreadKind kind, const sheet::ClosestPair& pair) {
    return QStringLiteral("%1 (%2, %3)")
        .arg(figure(pair.distance), paletteName(kind, pair.a), paletteName(kind, pair.b));
}

}  // namespace

DistinctDialog::DistinctDialog(QWidget* parent)
    : QDialog(parent),
      m_kind(new QComboBox(this)),
      m_swatches(new DistinctSwatches(this)),
      m_ramps(new QLineEdit(this)),
      m_rampsNote(new QLabel(this)),
      m_lightness(new QComboBox(this)),
      m_tryAnother(new QPushButton(tr("Try another"), this)),
      m_seedLabel(new QLabel(this)),
      m_figures(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("DistinctDialog"));
    setWindowTitle(tr("Make distinct"));
    m_kind->setObjectName(QStringLiteral("kindBox"));
    m_kind->addItem(tr("Costumes: palettes 2-8 from palette 1, over the whole sheet"));
    m_kind->addItem(tr("Looks: palettes 10-16 from palette 9, over the old-layout portrait"));
    m_kind->setToolTip(
        tr("Which palettes get new colours: the costumes (the _S files) or the "
           "looks (the _P files)."));
    m_swatches->setObjectName(QStringLiteral("swatches"));
    m_swatches->setToolTip(
        tr("The base palette: tick the colours every palette keeps as they "
           "are; the numbered bars are the ramps, found again at each tick."));
    m_ramps->setObjectName(QStringLiteral("rampsEdit"));
    m_ramps->setPlaceholderText(tr("none: every colour moves on its own"));
    m_ramps->setToolTip(
        tr("The ramps, each a range of colours that turn together, as "
           "sheetpal-cli spread --ramps takes them: 1-3,4-6,9-11."));
    m_rampsNote->setObjectName(QStringLiteral("rampsNote"));
    m_rampsNote->setStyleSheet(QString::fromLatin1(kAlikeStyle));
    m_rampsNote->setVisible(false);
    m_lightness->setObjectName(QStringLiteral("lightnessBox"));
    m_lightness->addItem(tr("Keep: every colour within 0.01 of the base's lightness"));
    m_lightness->addItem(tr("Shift: each ramp lighter or darker by up to 0.15"));
    m_lightness->setToolTip(
        tr("Whether the new colours keep the base's lightness or each ramp "
           "may move lighter or darker, which parts the palettes further."));
    m_tryAnother->setObjectName(QStringLiteral("tryAnother"));
    m_tryAnother->setToolTip(tr("Searches again from the next seed, for other colours."));
    m_tryAnother->setAutoDefault(false);
    m_seedLabel->setObjectName(QStringLiteral("seedLabel"));
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setToolTip(tr("The closest pair under each vision, before → after; pairs closer "
                             "than %1 look alike.")
                              .arg(sheet::kAlikeDistance));
    m_figures->setTextFormat(Qt::RichText);
    // Enter writes the proposal, wherever the focus is.
    okButton().setDefault(true);
    okButton().setToolTip(tr("Writes the proposal to the file as one step that Undo takes back."));
    m_buttons->button(QDialogButtonBox::Cancel)
        ->setToolTip(tr("Closes the dialog and writes nothing."));

    auto* form = new QFormLayout(this);
    form->addRow(tr("Make distinct:"), m_kind);
    form->addRow(tr("Base palette:"), m_swatches);
    auto* swatchNote = new QLabel(tr("Ticked colours stay as the base's; a numbered bar is a "
                                     "ramp, whose colours turn together."),
                                  this);
    swatchNote->setWordWrap(true);
    form->addRow(QString(), swatchNote);
    form->addRow(tr("Ramps:"), m_ramps);
    form->addRow(QString(), m_rampsNote);
    form->addRow(tr("Lightness:"), m_lightness);
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(m_tryAnother);
    seedRow->addWidget(m_seedLabel, 1);
    form->addRow(tr("Proposal:"), seedRow);
    form->addRow(m_figures);
    form->addRow(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &DistinctDialog::baseChanged);
    connect(m_swatches, &DistinctSwatches::keptChanged, this, &DistinctDialog::baseChanged);
    connect(m_lightness, &QComboBox::currentIndexChanged, this, &DistinctDialog::choiceChanged);
    connect(m_ramps, &QLineEdit::textEdited, this, [this](const QString& text) {
        const sheet::NumberGroups read = sheet::parseNumberGroups(text.trimmed().toStdString());
        const bool bad = !text.trimmed().isEmpty() && read.badItem.has_value();
        m_rampsNote->setText(bad ? tr("'%1' is not a colour or a range A-B.")
                                       .arg(QString::fromStdString(*read.badItem))
                                 : QString());
        m_rampsNote->setVisible(bad);
        okButton().setEnabled(m_hasProposal && !bad);
    });
    connect(m_ramps, &QLineEdit::editingFinished, this, &DistinctDialog::takeRamps);
    connect(m_tryAnother, &QPushButton::clicked, this, [this] {
        ++m_seed;
        showSeed();
        emit choiceChanged();
    });
    showSeed();
    okButton().setEnabled(false);
}

DistinctDialog::~DistinctDialog() {
    stopTakingRamps();
}

void DistinctDialog::done(int result) {
    stopTakingRamps();
    QDialog::done(result);
}

void DistinctDialog::stopTakingRamps() {
    disconnect(m_ramps, &QLineEdit::editingFinished, this, &DistinctDialog::takeRamps);
}

QPushButton& DistinctDialog::okButton() const {
    return *m_buttons->button(QDialogButtonBox::Ok);
}

sheet::SpreadRequest DistinctDialog::request() const {
    sheet::SpreadRequest request;
    request.kind = m_kind->currentIndex() == kLooksItem ? sheet::SpreadKind::Looks
                                                        : sheet::SpreadKind::Costumes;
    request.keptColours = m_swatches->keptColours();
    request.ramps = m_rampsTaken;
    if (request.ramps.empty()) {
        // No ramp: every colour not kept moves on its own, each its own group.
        for (int c = 0; c < sheet::kColoursPerPalette; ++c) {
            if (!m_swatches->keepBox(c).isChecked()) {
                request.ramps.push_back({c});
            }
        }
    }
    request.lightness = m_lightness->currentIndex() == kShiftItem ? sheet::LightnessRule::Shift
                                                                  : sheet::LightnessRule::Keep;
    request.seed = m_seed;
    return request;
}

void DistinctDialog::setBase(const sheet::PaletteColours& colours,
                             const std::vector<sheet::Ramp>& ramps) {
    m_swatches->setColours(colours, sheet::kindFirstPalette(request().kind));
    m_rampsTaken = ramps;
    m_swatches->setRamps(ramps);
    m_ramps->setText(QString::fromStdString(sheet::numberGroupsText(ramps)));
    m_rampsNote->setVisible(false);
}

void DistinctDialog::takeRamps() {
    const std::string text = m_ramps->text().trimmed().toStdString();
    std::vector<sheet::Ramp> ramps;
    if (!text.empty()) {
        sheet::NumberGroups read = sheet::parseNumberGroups(text);
        if (read.badItem) {
            return;
        }
        ramps = std::move(read.groups);
    }
    m_rampsNote->setVisible(false);
    okButton().setEnabled(m_hasProposal);
    if (ramps == m_rampsTaken) {
        return;
    }
    m_rampsTaken = ramps;
    m_swatches->setRamps(ramps);
    emit choiceChanged();
}

void DistinctDialog::showSeed() {
    m_seedLabel->setText(tr("seed %1").arg(m_seed));
}

void DistinctDialog::showProposal(const sheet::SpreadResult& result) {
    const sheet::SpreadKind kind = result.request.kind;
    QStringList plain;
    QStringList lines;
    for (std::size_t v = 0; v < sheet::kVisions.size(); ++v) {
        const bool alike = result.after[v].distance < sheet::kAlikeDistance;
        const QString line =
            QStringLiteral("%1: %2 → %3")
                .arg(QString::fromLatin1(sheet::visionName(sheet::kVisions[v])),
                     pairText(kind, result.before[v]), pairText(kind, result.after[v])) +
            (alike ? tr(", still alike") : QString());
        plain << line;
        lines << (alike ? QStringLiteral("<span style=\"%1\">%2</span>")
                              .arg(QString::fromLatin1(kAlikeStyle), line.toHtmlEscaped())
                        : line.toHtmlEscaped());
    }
    const QString things = kind == sheet::SpreadKind::Costumes ? tr("costumes") : tr("looks");
    plain << (result.stillAlike.empty() ? tr("No two %1 look alike under any vision.").arg(things)
                                        : tr("%n pair(s) of %1 still look alike.", nullptr,
                                             static_cast<int>(result.stillAlike.size()))
                                              .arg(things));
    lines << plain.back().toHtmlEscaped();
    m_figuresText = plain.join(QLatin1Char('\n'));
    m_figures->setText(lines.join(QStringLiteral("<br>")));
    m_hasProposal = true;
    okButton().setEnabled(!m_rampsNote->isVisible());
}

void DistinctDialog::showProblem(const QString& problem) {
    m_figures->setText(QStringLiteral("<span style=\"%1\">%2</span>")
                           .arg(QString::fromLatin1(kAlikeStyle), problem.toHtmlEscaped()));
    m_figuresText = problem;
    m_hasProposal = false;
    okButton().setEnabled(false);
}

QString DistinctDialog::figuresText() const {
    return m_figuresText;
}

}  // namespace ui
