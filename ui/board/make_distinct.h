#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "sheet/spread/spread.h"
#include "ui/editor/editor_context.h"

class QAction;

namespace ui {

class DistinctDialog;
class ShowVariants;

// "Make distinct…" in the window's menu and on the variant board's bar, Ctrl+Shift+D in both:
// the dialog of the spread, its proposal previewed in the view, the swatches and the board while
// it is open, and on OK the proposal written as one step ("Make costumes distinct"). The first
// proposal is the command line's for `sheetpal-cli spread` with no options.
class MakeDistinct : public QObject {
    Q_OBJECT

public:
    // Runs the dialog to its end and returns its result (QDialog::Accepted or Rejected).
    using DialogRunner = std::function<int(DistinctDialog& dialog)>;

    MakeDistinct(EditorContext& context, ShowVariants& variants);

    // A modal dialog unless replaced.
    void setDialogRunner(DialogRunner runner);
    QAction& action() const { return *m_action; }
    // Opens the dialog on the loaded sheet; throws sheet::SheetError when no Sheet is loaded or
    // the sheet refuses the first proposal (no pixel on the base palette), before it opens.
    void open();
    // How many proposals the dialog open now, or last open, has asked the solver for.
    int proposalsMade() const { return m_proposals; }

private:
    // Shows the base palette of the dialog's kind and the ramps found in it.
    void findBase(DistinctDialog& dialog);
    // Asks for a proposal for the dialog's choices, unless they are those of the last one, and
    // previews it; a refusal is reported as the window reports its own.
    void proposeAgain(DistinctDialog& dialog);
    // Solves the dialog's choices on the file's bytes and previews the result; may throw.
    void propose(DistinctDialog& dialog, const sheet::SpreadRequest& request);
    // Writes the spread of `request` to the file as one named step; may throw.
    void write(const sheet::SpreadRequest& request);

    EditorContext& m_context;
    QAction* m_action;
    DialogRunner m_runner;
    std::optional<sheet::SpreadRequest> m_proposed;
    int m_proposals = 0;
};

}  // namespace ui
