/*
 * Words the failures of user actions for the window. refusalText() passes plain exceptions through
 * as they are. For sheet refusals, it either replaces the core's message with the window's own
 * words or adds a way out. notASheetWayOut() supplies that way out from the remedy the core finds
 * for the file.
 */
#include "ui/document/window_way_out.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "sheet/normalize.h"
#include "sheet/sheet_error.h"
#include "ui/document/loaded_sheet.h"
#include "ui/editor/sheet_access.h"

namespace ui {

namespace {

// All the texts here translate under the "ui::WindowWayOut" context.
QString wayOutTr(const char* text) {
    return QCoreApplication::translate("ui::WindowWayOut", text);
}

}  // namespace

QString notASheetWayOut(sheet::FileLayer& files, const std::string& path) {
    // Each way out begins with "; " so that it reads on from the refusal's own message.
    switch (sheet::normalizeRemedy(files, path)) {
        case sheet::NormalizeRemedy::Normalize:
            return wayOutTr(
                "; load it again and choose Rewrite to make it a standard sheet, "
                "keeping every pixel");
        case sheet::NormalizeRemedy::NormalizeLike:
            return wayOutTr(
                "; load it again and choose \"Match colours to a sheet…\" to make "
                "it a standard sheet with the colours of the sheet it was saved "
                "from");
        // No remedy gives an empty string, which leaves the message unchanged.
        case sheet::NormalizeRemedy::None:
            break;
    }
    return {};
}

QString refusalText(sheet::FileLayer& files, const LoadedSheet& document,
                    const std::exception& error) {
    QString message = QString::fromStdString(error.what());
    // Only sheet refusals carry a kind and a path; any other exception is shown as its message.
    const auto* refusal = dynamic_cast<const sheet::SheetError*>(&error);
    if (refusal == nullptr) {
        return message;
    }
    // This is checked first because the refusal carries no usable path once the file is gone; the
    // lost path names it instead.
    if (refusal->kind() == sheet::SheetError::Kind::NotLoaded && !document.lostPath().empty()) {
        // SheetPath is empty since the file went, so that every edit is refused.
        const QString name = QFileInfo(fromNativePath(document.lostPath())).fileName();
        return wayOutTr(
                   "%1 was deleted or moved while it was open: edits are refused until "
                   "a sheet is loaded again (Load a spritesheet)")
            .arg(name);
    }
    // The window names the file as it does elsewhere, by its name alone.
    const QString name = QFileInfo(fromNativePath(refusal->path())).fileName();
    // These kinds replace the core's message rather than extending it.
    if (refusal->kind() == sheet::SheetError::Kind::ChangedMeanwhile) {
        // The window has taken the other program's save by now; the edit is the user's to redo.
        return wayOutTr(
                   "%1 was changed by another program while this edit was being written; "
                   "nothing was written: make the edit again if you still want it.")
            .arg(name);
    }
    if (refusal->kind() == sheet::SheetError::Kind::Busy) {
        return wayOutTr("%1 is being changed by another Sheetpal; try again").arg(name);
    }
    // Only here is the core's message kept and a way out added after it.
    if (refusal->kind() == sheet::SheetError::Kind::NotASheet) {
        return message + notASheetWayOut(files, refusal->path());
    }
    return message;
}

}  // namespace ui
