#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "sheet/spread/spread.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class DistinctSwatches;

// The choices of "Make distinct…": costumes or looks, the base palette's colours kept, the ramps
// (shown on the swatches and written as "1-3,4-6"), the lightness rule and the seed, which "Try
// another" moves on; and what the proposal for them does, per vision before and after. Its
// owner finds the base and the proposals: the dialog announces each change once.
class DistinctDialog : public QDialog {
    Q_OBJECT

public:
    explicit DistinctDialog(QWidget* parent = nullptr);
    ~DistinctDialog() override;

    DistinctDialog(const DistinctDialog&) = delete;
    DistinctDialog& operator=(const DistinctDialog&) = delete;

    // Ends the dialog; the ramps' field, losing the focus as it hides, changes nothing then.
    void done(int result) override;

    // The request the choices make, as the command line would make it from the same options.
    sheet::SpreadRequest request() const;

    // Shows the base palette of the kind chosen and the ramps found in it, announcing nothing.
    void setBase(const sheet::PaletteColours& colours, const std::vector<sheet::Ramp>& ramps);
    // Shows what a proposal does; OK writes it.
    void showProposal(const sheet::SpreadResult& result);
    // Shows why there is no proposal; OK is disabled until there is one.
    void showProblem(const QString& problem);
    // The figures as shown, one vision a line.
    QString figuresText() const;

    QComboBox& kindBox() const { return *m_kind; }
    DistinctSwatches& swatches() const { return *m_swatches; }
    QLineEdit& rampsEdit() const { return *m_ramps; }
    QComboBox& lightnessBox() const { return *m_lightness; }
    QPushButton& tryAnotherButton() const { return *m_tryAnother; }
    QPushButton& okButton() const;

signals:
    // The kind or the colours kept changed: the base and its ramps are to be found again.
    void baseChanged();
    // The ramps, the lightness rule or the seed changed.
    void choiceChanged();

private:
    void takeRamps();
    void stopTakingRamps();
    void showSeed();

    QComboBox* m_kind;
    DistinctSwatches* m_swatches;
    QLineEdit* m_ramps;
    QLabel* m_rampsNote;
    QComboBox* m_lightness;
    QPushButton* m_tryAnother;
    QLabel* m_seedLabel;
    QLabel* m_figures;
    QDialogButtonBox* m_buttons;
    QString m_figuresText;
    std::vector<sheet::Ramp> m_rampsTaken;
    std::uint64_t m_seed = 1;
    bool m_hasProposal = false;
};

}  // namespace ui
