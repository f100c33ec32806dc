/*
 * Builds the one-line notice shown after a load when edits will refuse the loaded file, and says
 * nothing otherwise. tell() passes that text, if any, to the window's requests.
 */
#include "ui/document/load_notice.h"

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include "ui/document/loaded_sheet.h"
#include "ui/document/window_way_out.h"
#include "ui/editor/sheet_access.h"

namespace ui {

LoadNotice::LoadNotice(EditorContext& context) : QObject(&context.window), m_context(context) {}

std::optional<QString> LoadNotice::noticeText() const {
    const LoadedSheet& document = m_context.document;
    const std::string& path = m_context.state.SheetPath;
    // No file in hand, or an emptied SheetPath (as after the file went away), gives no notice.
    if (!document.hasFile() || path.empty()) {
        return std::nullopt;
    }
    const QString name = QFileInfo(fromNativePath(path)).fileName();
    // A picture that is no standard sheet is reported before writability is checked, so a
    // read-only non-sheet gets only this notice.
    if (const auto& problem = document.problem()) {
        return tr("%1 is shown as it is, but it is not a 256 × 488 8-bit sheet (%2): edits will "
                  "refuse it")
                   .arg(name, QString::fromStdString(*problem)) +
               notASheetWayOut(m_context.state.Files, path);
    }
    if (const auto block = m_context.state.Files.whyNotWritable(path)) {
        return tr("%1 opened read-only: edits will be refused (%2); %3")
            .arg(name, QString::fromStdString(block->reason),
                 QString::fromStdString(block->wayOut));
    }
    return std::nullopt;
}

void LoadNotice::tell() {
    if (const auto text = noticeText()) {
        m_context.requests.notify(*text);
    }
}

}  // namespace ui
