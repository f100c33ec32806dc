/*
 * Handles a file that fails the sheet check but that the bitmap reader accepts. ask builds the
 * question's wording and offer, and rewrite turns the answer into new Sheet bytes through
 * buildSheet. The question and the sheet chooser are replaceable functions; by default they are a
 * message box and the picture-open dialog over the editor's window. The caller passes ask's answer
 * to rewrite, which reads the bitmap again rather than keeping it from ask.
 */
#include "ui/document/foreign_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/dialogs/open_picture_dialog.h"
#include "ui/editor/preview_title.h"
#include "ui/editor/sheet_access.h"

namespace ui {

// The answers `offer` gives; "Open as it is" is the default, so that Enter writes nothing, and
// Esc cancels.
ForeignSheet::Answer ForeignSheet::askInBox(QWidget& window, const QString& question,
                                            const Offer& offer) {
    using Answer = ForeignSheet::Answer;
    // NoButton leaves only the buttons added below.
    QMessageBox box(QMessageBox::Question, boxTitle(window.windowTitle()), question,
                    QMessageBox::NoButton, &window);
    // Each pair maps a clicked button back to its answer; matching to the last sheet comes first,
    // and only for a truecolour picture with a last sheet.
    std::vector<std::pair<QPushButton*, Answer>> answers;
    if (offer.truecolour && offer.lastSheet) {
        answers.emplace_back(box.addButton(ForeignSheet::tr("Match colours to the sheet as it was"),
                                           QMessageBox::AcceptRole),
                             Answer::MatchLastSheet);
    }
    // A truecolour picture is offered matching to a chosen sheet, an indexed one a rewrite.
    answers.emplace_back(
        box.addButton(offer.truecolour ? ForeignSheet::tr("Match colours to a sheet…")
                                       : ForeignSheet::tr("Rewrite"),
                      QMessageBox::AcceptRole),
        offer.truecolour ? Answer::MatchColours : Answer::Rewrite);
    QPushButton* asItIs = box.addButton(ForeignSheet::tr("Open as it is"), QMessageBox::ApplyRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(asItIs);
    box.setEscapeButton(cancel);
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) {
            return answer;
        }
    }
    // Any click that is neither a listed answer nor "Open as it is" counts as Cancel.
    return box.clickedButton() == asItIs ? Answer::OpenAsItIs : Answer::Cancel;
}

// The window is the parent, so this object goes with it; the default functions hold the window by
// reference, and that reference lasts as long as this object.
ForeignSheet::ForeignSheet(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_question([&window = context.window](const QString& question, const Offer& offer) {
          return askInBox(window, question, offer);
      }),
      m_chooser(
          [&window = context.window] { return choosePicture(&window, QDir::currentPath()); }) {}

std::optional<ForeignSheet::Answer> ForeignSheet::ask(const std::string& path,
                                                      const std::vector<std::uint8_t>& bytes,
                                                      bool lastSheet, bool changedUnder) {
    // Bytes with no sheet problem are already a Sheet, so there is nothing to ask.
    if (!sheet::sheetProblem(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    std::optional<sheet::BmpPicture> picture;
    try {
        // The optional lets the picture be declared outside the try; readBmp signals bytes it
        // cannot read by throwing.
        picture = sheet::readBmp(path, bytes.data(), bytes.size());
    } catch (const sheet::SheetError&) {
        // Not a bitmap normalize reads: the load goes on and reports what it finds.
        return std::nullopt;
    }
    const QString name = QFileInfo(fromNativePath(path)).fileName();
    const QString what = QString::fromStdString(picture->layout());
    const Offer offer{picture->truecolour(), lastSheet};
    // changedUnder changes only the opening sentence.
    const QString saved = changedUnder ? tr("%1 was just saved by another program (%2).")
                                       : tr("%1 was saved by another program (%2).");
    const QString question =
        offer.truecolour
            ? saved.arg(name, what) +
                  (lastSheet ? tr(" Sheetpal edits only standard sheets. Match its colours to "
                                  "the sheet as Sheetpal had it a moment ago, or to another "
                                  "sheet, and rewrite it as a standard sheet?")
                             : tr(" Sheetpal edits only standard sheets. Match its colours to "
                                  "the sheet it came from and rewrite it as a standard sheet?"))
            : saved.arg(name, what) + tr(" Sheetpal edits only standard sheets. Rewrite it as a "
                                         "standard sheet, keeping every pixel?");
    return m_question(question, offer);
}

std::optional<ForeignSheet::Rewrite> ForeignSheet::rewrite(
    const std::string& path, const std::vector<std::uint8_t>& bytes, Answer answer,
    const std::vector<std::uint8_t>* lastSheet) {
    // The answers that write nothing return before the file is read.
    if (answer == Answer::OpenAsItIs || answer == Answer::Cancel) {
        return std::nullopt;
    }
    const sheet::BmpPicture picture = sheet::readBmp(path, bytes.data(), bytes.size());
    std::optional<sheet::LikeSheet> like;
    // With a null lastSheet, MatchLastSheet falls through to the next branch, so a truecolour
    // picture then asks the chooser.
    if (answer == Answer::MatchLastSheet && lastSheet != nullptr) {
        // The last sheet is checked before use, so a damaged one is refused before anything is
        // built.
        sheet::requireSheet(path, lastSheet->data(), lastSheet->size());
        like = sheet::LikeSheet{path + " as Sheetpal had it", *lastSheet};
    } else if (picture.truecolour()) {
        // For a truecolour picture, any writing answer other than a usable MatchLastSheet asks the
        // chooser; cancelling there writes nothing.
        const std::optional<QString> chosen = m_chooser();
        if (!chosen) {
            return std::nullopt;
        }
        like = sheet::readLikeSheet(m_context.state.Files, toNativePath(*chosen));
    }
    // before copies the file's bytes, and after is sized to a full Sheet file for buildSheet to
    // fill.
    Rewrite rewrite{bytes, std::vector<std::uint8_t>(sheet::kSheetFileSize)};
    // For an indexed picture answered with Rewrite, like stays empty and a null pointer is passed.
    sheet::buildSheet(path, picture, like ? &*like : nullptr, rewrite.after.data());
    return rewrite;
}

}  // namespace ui
