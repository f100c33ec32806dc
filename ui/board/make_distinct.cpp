/*
 * Connects the Make distinct command to its dialog. open() shows the base palette and ramps,
 * previews a first proposal, and then proposes again each time the dialog's base or choices
 * change. When the dialog closes it ends the preview, and it writes the spread only on Accepted.
 * The last request proposed is kept in m_proposed, so a change that leaves the request the same is
 * not solved again, and every solve is counted in m_proposals. The preview replaces only the
 * colour table with the solver's result, while write() applies the spread edit itself.
 */
#include "ui/board/make_distinct.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QWidget>
#include <string>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/palette_variants.h"
#include "sheet/spread/spread_edit.h"
#include "ui/board/show_variants.h"
#include "ui/dialogs/distinct_dialog.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/busy_cursor.h"
#include "ui/editor/command_menu.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_action.h"

namespace ui {

namespace {

// Compares field by field; a different seed alone also counts as a new request.
bool sameRequest(const sheet::SpreadRequest& a, const sheet::SpreadRequest& b) {
    return a.kind == b.kind && a.from == b.from && a.into == b.into &&
           a.keptColours == b.keptColours && a.keptCostumes == b.keptCostumes &&
           a.ramps == b.ramps && a.lightness == b.lightness && a.seed == b.seed;
}

}  // namespace

MakeDistinct::MakeDistinct(EditorContext& context, ShowVariants& variants)
    : QObject(&context.window),
      m_context(context),
      m_action(addWindowAction(context.window, "makeDistinctAction",
                               tr(sheet::edits::kMakeDistinctText),
                               tr("Proposes new colours for the costumes or the looks so that "
                                  "no two look alike under any vision (Ctrl+Shift+D)."))),
      m_runner([](DistinctDialog& dialog) { return dialog.exec(); }) {
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(m_action, &QAction::triggered, this, [this] { m_context.run([this] { open(); }); });
    context.menu.addCommand(MenuGroup::Views, *m_action);
    // The same action also appears on the variant board under the button name "makeDistinct".
    variants.addBoardCommand(*m_action, "makeDistinct");
}

void MakeDistinct::setDialogRunner(DialogRunner runner) {
    m_runner = std::move(runner);
}

void MakeDistinct::open() {
    // Both checks come before any dialog is made, so a missing sheet throws without showing
    // anything.
    sheet::requireLoaded(m_context.state);
    m_context.document.requireSheet();
    // With no runner set, open() stops after the checks.
    if (!m_runner) {
        return;
    }
    // Over the board when it is the window asking, over the editor otherwise.
    QWidget* parent = QApplication::activeWindow();
    DistinctDialog dialog(parent != nullptr ? parent : &m_context.window);
    // Resets the count and the last request, so nothing from an earlier dialog decides whether to
    // propose again.
    m_proposals = 0;
    m_proposed.reset();
    findBase(dialog);
    // A refusal of the first proposal goes to the window before the dialog opens.
    m_proposed = dialog.request();
    // Called directly rather than inside m_context.run, so a refusal leaves open() before the
    // dialog runs.
    propose(dialog, *m_proposed);
    // The lambdas hold the local dialog by reference; the connections end when that dialog, their
    // sender, is destroyed at the end of open().
    connect(&dialog, &DistinctDialog::baseChanged, this, [this, &dialog] {
        m_context.run([this, &dialog] { findBase(dialog); });
        // Runs after the new base is shown, so the proposal reads the dialog's updated choices.
        proposeAgain(dialog);
    });
    connect(&dialog, &DistinctDialog::choiceChanged, this,
            [this, &dialog] { proposeAgain(dialog); });
    const int result = m_runner(dialog);
    // The preview ends on either result; on Accepted the written edit takes its place.
    m_context.preview.end();
    if (result == QDialog::Accepted) {
        // Writes the dialog's request as it stands when the dialog closes.
        write(dialog.request());
    }
}

void MakeDistinct::findBase(DistinctDialog& dialog) {
    sheet::SpreadRequest request = dialog.request();
    // The ramps are cleared on this copy before rampsFor looks them up from the file's bytes.
    request.ramps.clear();
    const std::uint8_t* bytes = m_context.document.bytes().data();
    dialog.setBase(
        sheet::paletteColoursOf(sheet::colourTableOf(bytes), sheet::kindFirstPalette(request.kind)),
        sheet::rampsFor(bytes, request));
}

void MakeDistinct::proposeAgain(DistinctDialog& dialog) {
    const sheet::SpreadRequest request = dialog.request();
    // For example, a choiceChanged that leaves every field equal solves nothing.
    if (m_proposed && sameRequest(*m_proposed, request)) {
        return;
    }
    // Stored before the check, so repeating a request that has a problem does not check or show it
    // again.
    m_proposed = request;
    // A request with a problem ends the preview and shows the text without calling the solver.
    if (const std::string problem = sheet::requestProblem(request); !problem.empty()) {
        m_context.preview.end();
        dialog.showProblem(QString::fromStdString(problem));
        return;
    }
    m_context.run([this, &dialog, &request] {
        try {
            propose(dialog, request);
        } catch (...) {
            m_context.preview.end();
            dialog.showProblem(tr("No proposal: the sheet refuses these choices."));
            throw;
        }
    });
}

void MakeDistinct::propose(DistinctDialog& dialog, const sheet::SpreadRequest& request) {
    const BusyCursor busy;
    // Counted before solving, so a request the solver refuses still counts as a proposal.
    ++m_proposals;
    const std::string name =
        QFileInfo(fromNativePath(m_context.state.SheetPath)).fileName().toStdString();
    const sheet::SpreadResult result =
        sheet::Spread(m_context.document.bytes().data(), request, name);
    // Copied into the edit, so the preview's change holds its own table.
    const sheet::ColourTable table = result.table;
    m_context.preview.show(
        sheet::SheetEdit([table](std::span<std::uint8_t> bytes, sheet::SheetEdit::Scratch) {
            sheet::setColourTable(bytes.data(), table);
        }));
    dialog.showProposal(result);
}

// The one place the window writes a spread: the change runs the solver again on the bytes it
// reads, so it writes what was previewed while the file is unchanged.
void MakeDistinct::write(const sheet::SpreadRequest& request) {
    const BusyCursor busy;
    m_context.document.apply(sheet::edits::spread(request));
}

}  // namespace ui
