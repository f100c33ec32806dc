#pragma once

#include <QObject>

#include "ui/editor/editor_context.h"

namespace ui {

// A file dropped on the window is loaded as the load command loads the file it is given; a
// palette file dropped beside the swatch rows is refused with where to drop it, and so is any
// file dropped while a box (a question, a notice) is open over the window, with why.
class SheetDrop : public QObject {
    Q_OBJECT

public:
    // The window's load command loads the file, through the handler runner, once the drop is
    // over.
    explicit SheetDrop(EditorContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorContext& m_context;
};

}  // namespace ui
