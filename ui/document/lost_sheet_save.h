#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/editor/editor_context.h"

class QAction;
class QWidget;

namespace ui {

// "Save as…" for a sheet deleted or moved away while it was open: the window still holds the
// file's bytes as it last read or wrote them, so the picture on screen can be written to a file
// the user picks, which is then loaded as the sheet, to edit again. The window's menu lists it
// (in its Open group) only while the loaded file is gone.
class LostSheetSave : public QObject {
    Q_OBJECT

public:
    // Asks for the file to write, offering `suggested` (a full path) first; nothing means
    // cancelled.
    using SaveChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;

    explicit LostSheetSave(EditorContext& context);

    void setSaveChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }
    QAction* action() const { return m_action; }

    // Asks for a file, writes the bytes held there and loads it; nothing unless the loaded file
    // went away. Throws sheet::SheetError naming the file when it cannot be written.
    void saveAs();

private:
    EditorContext& m_context;
    QAction* m_action;
    SaveChooser m_chooser;
};

}  // namespace ui
