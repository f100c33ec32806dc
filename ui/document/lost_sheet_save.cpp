#include "ui/document/lost_sheet_save.h"

#include <QAction>
#include <QFileInfo>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/files/sheet_lock.h"
#include "ui/dialogs/open_picture_dialog.h"
#include "ui/document/loaded_sheet.h"
#include "ui/editor/command_menu.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_action.h"

namespace ui {

LostSheetSave::LostSheetSave(EditorContext& context)
    : QObject(&context.window),
      m_context(context),
      m_action(addWindowAction(context.window, "saveAsAction", tr("Save as…"),
                               tr("Writes the sheet as the window shows it to a new file, since "
                                  "the file it came from was deleted or moved, and loads that "
                                  "file."))),
      m_chooser(chooseSavePath) {
    connect(m_action, &QAction::triggered, this, [this] { m_context.run([this] { saveAs(); }); });
    const LoadedSheet& document = m_context.document;
    m_context.menu.addCommand(MenuGroup::Open, *m_action,
                              [&document] { return !document.lostPath().empty(); });
}

void LostSheetSave::saveAs() {
    const LoadedSheet& document = m_context.document;
    if (document.lostPath().empty()) {
        return;
    }
    // Offered where the sheet was, under its own name: a moved sheet's folder is most often
    // still there, and a deleted one's too.
    const QString suggested = QFileInfo(fromNativePath(document.lostPath())).absoluteFilePath();
    const std::optional<QString> chosen = m_chooser(&m_context.window, suggested);
    if (!chosen) {
        return;
    }
    const std::string path = toNativePath(*chosen);
    const std::vector<std::uint8_t> bytes = document.bytes();
    {
        // Another Sheetpal process that edits a sheet of that name waits for the write.
        const sheet::SheetLock lock = m_context.state.Files.lockSheet(path);
        m_context.state.Files.writeFileSafely(path, bytes.data(), bytes.size());
    }
    m_context.requests.loadSheet(*chosen);
}

}  // namespace ui
