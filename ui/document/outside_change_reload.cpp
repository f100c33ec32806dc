/*
 * Turns saves that other programs make over the loaded sheet into steps of the document's history.
 * The watcher's change signal runs checkOutsideChange, which rereads the file and ignores bytes
 * that match the document. Any other bytes go to takeChange, which asks the order question for a
 * sheet with reordered colours, or the foreign-layout question for any other layout. It then
 * records the file through accept(). A file that vanished goes through fileLost, and later watch
 * events reach checkReturn, which offers a file reappearing at that path once per return. m_asking
 * and m_lookAgain keep the questions from nesting while a box is open.
 */
#include "ui/document/outside_change_reload.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <utility>

#include "sheet/colour_order.h"
#include "sheet/edit_definitions.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/load_notice.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_watcher.h"
#include "ui/document/undo_actions.h"
#include "ui/editor/preview_title.h"
#include "ui/editor/sheet_access.h"

namespace ui {

// "Keep this order" is the default, so that Enter writes nothing, and Esc cancels.
OutsideChangeReload::OrderAnswer OutsideChangeReload::askOrderInBox(QWidget& window,
                                                                    const QString& question) {
    using Answer = OutsideChangeReload::OrderAnswer;
    // NoButton leaves only the buttons added below.
    QMessageBox box(QMessageBox::Question, boxTitle(window.windowTitle()), question,
                    QMessageBox::NoButton, &window);
    QPushButton* putBack = box.addButton(OutsideChangeReload::tr(sheet::edits::kPutBackOrderLabel),
                                         QMessageBox::AcceptRole);
    QPushButton* keep =
        box.addButton(OutsideChangeReload::tr("Keep this order"), QMessageBox::ApplyRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(keep);
    box.setEscapeButton(cancel);
    box.exec();
    // Cancel, Esc, and any other way of closing the box give Cancel.
    if (box.clickedButton() == putBack) {
        return Answer::PutBack;
    }
    return box.clickedButton() == keep ? Answer::KeepTheirs : Answer::Cancel;
}

bool OutsideChangeReload::askReturnInBox(QWidget& window, const QString& question) {
    QMessageBox box(QMessageBox::Question, boxTitle(window.windowTitle()), question,
                    QMessageBox::NoButton, &window);
    QPushButton* load = box.addButton(OutsideChangeReload::tr("Load"), QMessageBox::AcceptRole);
    QPushButton* notNow =
        box.addButton(OutsideChangeReload::tr("Not now"), QMessageBox::RejectRole);
    box.setDefaultButton(load);
    box.setEscapeButton(notNow);
    box.exec();
    // Only the Load button loads, so Esc gives false.
    return box.clickedButton() == load;
}

QString OutsideChangeReload::changeLabel() {
    return tr(sheet::edits::kOutsideChangeLabel);
}

OutsideChangeReload::OutsideChangeReload(EditorContext& context, UndoActions& history,
                                         ForeignSheet& foreign, LoadNotice& notice)
    : QObject(&context.window),
      m_context(context),
      m_history(history),
      m_foreign(foreign),
      m_notice(notice),
      m_watcher(new SheetWatcher(this)),
      m_orderQuestion([&window = context.window](const QString& question) {
          // The window is captured by reference. This object is the window's child, so the window
          // outlives both questions.
          return askOrderInBox(window, question);
      }),
      m_returnQuestion([&window = context.window](const QString& question) {
          return askReturnInBox(window, question);
      }) {
    // The document's own write-backs also fire this, and are filtered out by the byte comparison
    // in checkOutsideChange.
    connect(m_watcher, &SheetWatcher::changed, this, [this] { checkOutsideChange(); });
    connect(&m_context.document, &LoadedSheet::loaded, this, &OutsideChangeReload::sheetLoaded);
    // The safe write-back put a new file in the old one's place.
    connect(&m_context.document, &LoadedSheet::written, m_watcher, &SheetWatcher::rearm);
}

void OutsideChangeReload::sheetLoaded() {
    // The watch changes only on a load, so after loseFile the lost path stays watched, which is
    // how checkReturn hears of its return.
    m_watcher->watch(fromNativePath(m_context.state.SheetPath));
}

QString OutsideChangeReload::watchedPath() const {
    return m_watcher->path();
}

void OutsideChangeReload::takeSaveNow() {
    // The save put a new file in the sheet's place: the watch follows it.
    m_watcher->rearm();
    // Checked at once rather than waiting for the watcher to report the save.
    checkOutsideChange();
}

void OutsideChangeReload::checkOutsideChange() {
    const LoadedSheet& document = m_context.document;
    const std::string path = m_context.state.SheetPath;
    // With the file lost, a watch event can only mean the path came back.
    if (path.empty() || !document.hasFile()) {
        checkReturn();
        return;
    }
    sheet::SheetImage now;
    try {
        now = sheet::readSheetImage(m_context.state.Files, path);
    } catch (const sheet::SheetError&) {
        // A read that fails while the file still exists, as during another program's write, is
        // left for the next change event.
        if (!QFileInfo::exists(fromNativePath(path))) {
            fileLost();
        }
        // Otherwise unreadable for now; the next change tells when it can be read.
        return;
    }
    // Bytes equal to the document's are this window's own write or no change. A file that is not
    // whole goes on even with equal bytes.
    if (now.bytes == document.bytes() && now.whole()) {
        return;
    }
    // A question is open while the watch goes on: a change it sees meanwhile is looked at once
    // the question is answered, against what the window then has.
    if (m_asking) {
        m_lookAgain = true;
        return;
    }
    m_asking = true;
    m_context.run([&] { takeChange(std::move(now)); });
    m_asking = false;
    // Queued so that the second look runs from the event loop after this call has returned, not
    // nested inside it.
    if (std::exchange(m_lookAgain, false)) {
        QMetaObject::invokeMethod(
            this, [this] { checkOutsideChange(); }, Qt::QueuedConnection);
    }
}

void OutsideChangeReload::takeChange(sheet::SheetImage now) {
    const std::string path = m_context.state.SheetPath;
    const std::vector<std::uint8_t> before = m_context.document.bytes();
    // Colours can be matched back to the old order only when the window held a Sheet before the
    // change.
    const bool hadSheet = m_context.document.isSheet();
    const QString name = QFileInfo(fromNativePath(path)).fileName();
    if (now.isSheet()) {
        std::optional<std::vector<std::uint8_t>> ordered =
            hadSheet ? sheet::backInSheetOrder(path, before, now.bytes) : std::nullopt;
        OrderAnswer answer = OrderAnswer::KeepTheirs;
        if (ordered) {
            answer = m_orderQuestion(
                tr("%1 was just saved by another program, which put its colours in an order of "
                   "its own: every pixel keeps its colour, but the palettes no longer hold what "
                   "they held. Put the colours back in Sheetpal's order?")
                    .arg(name));
            if (answer == OrderAnswer::Cancel) {
                return;
            }
        }
        // The outside change is recorded first and the put-back is a second step, so undoing the
        // put-back returns to the other program's order.
        accept(std::move(now));
        if (answer == OrderAnswer::PutBack) {
            m_context.document.rewrite(std::move(*ordered), sheet::edits::kPutBackOrderLabel);
        }
        return;
    }
    ForeignSheet& foreign = m_foreign;
    // An empty answer takes the file as it is, with no rewrite.
    const std::optional<ForeignSheet::Answer> answer = foreign.ask(path, now.bytes, hadSheet, true);
    if (answer == ForeignSheet::Answer::Cancel) {
        return;
    }
    // Copied because `now` is moved into accept() before the rewrite needs its bytes.
    const std::vector<std::uint8_t> theirs = now.bytes;
    accept(std::move(now));
    if (answer) {
        // The old bytes are passed only when they were a Sheet, to match colours against.
        if (auto rewrite = foreign.rewrite(path, theirs, *answer, hadSheet ? &before : nullptr)) {
            m_context.document.rewrite(std::move(rewrite->after));
            return;
        }
    }
    // A file taken as it is gets the load's notice, which says nothing if edits will take it.
    m_notice.tell();
}

void OutsideChangeReload::accept(sheet::SheetImage now) {
    // One step of the history, unless the file was longer than was read.
    try {
        m_context.document.takeOutsideChange(std::move(now));
    } catch (const sheet::SheetError& error) {
        // The document stays as it was, and the error now says that another program made the
        // change.
        throw sheet::SheetError(std::string(error.what()) +
                                "; another program changed it so, and the window shows it as it "
                                "was before");
    }
}

void OutsideChangeReload::fileLost() {
    const QString name = QFileInfo(fromNativePath(m_context.state.SheetPath)).fileName();
    m_context.document.loseFile();
    // A new loss resets the offer, so a file returning after this loss is asked about again.
    m_returnOffered = false;
    m_context.requests.notify(tr("%1 was deleted or moved while it was open: edits are refused "
                                 "until a sheet is loaded again. The window still shows it: "
                                 "\"Save as…\" in the window's menu writes it to a file")
                                  .arg(name));
}

void OutsideChangeReload::checkReturn() {
    const std::string lost = m_context.document.lostPath();
    // Nothing is offered while another question is open.
    if (lost.empty() || m_asking) {
        return;
    }
    const QString path = fromNativePath(lost);
    if (!QFileInfo(path).isFile()) {
        // Gone again: a later return is offered anew.
        m_returnOffered = false;
        return;
    }
    // The exchange marks the return as offered, so each return is asked about once.
    if (std::exchange(m_returnOffered, true)) {
        return;
    }
    m_asking = true;
    const bool load = m_returnQuestion(
        tr("A file is back where %1 was deleted or moved from. Load it? The window shows the "
           "sheet as it was until then, and edits wait for a load.")
            .arg(QFileInfo(path).fileName()));
    m_asking = false;
    if (load) {
        // `path` is captured by reference, which holds because run() is called here and the lambda
        // is not stored.
        m_context.run([this, &path] { m_context.requests.loadSheet(path); });
    }
}

}  // namespace ui
