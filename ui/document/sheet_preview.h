#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include "sheet/sheet_edit.h"

class QShortcut;
class QWidget;

namespace ui {

class LoadedSheet;

// Shows in the sheet view and the swatches what an edit would make of the loaded sheet, written
// to nothing: the preview works on a copy of the document's bytes, and the file, WorkBuffer and
// the undo history are left as they are. While a preview is shown the window title says so and
// Esc ends it; ending it shows the file again.
class SheetPreview : public QObject {
    Q_OBJECT

public:
    SheetPreview(QWidget& window, LoadedSheet& document);

    // Shows the loaded sheet as `edit`, the change an edit would write, leaves it. When the file
    // is no Sheet, or the change refuses, nothing is shown and false comes back: a preview is
    // offered in passing and reports no failure.
    bool show(const sheet::SheetEdit& edit);
    // Shows `picture` in the sheet view alone as a preview, the swatches as they are.
    void showView(const QImage& picture);
    // Shows the file again; nothing if no preview is shown.
    void end();
    bool active() const;

signals:
    // A preview has ended, by end(), by Esc or by a change of the sheet.
    void ended();
    // show() has put an edit's preview in place of whatever preview was shown.
    void editShown();

private:
    LoadedSheet& m_document;
    QShortcut* m_escape;
};

}  // namespace ui
