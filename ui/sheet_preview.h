#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

class QLabel;
class QShortcut;
class QWidget;

namespace ui {

class SwatchPanel;

// The picture of a Sheet's bytes as the sheet view shows it: picture row y is stored row 487 - y
// and each pixel byte names an entry of the bytes' own colour table.
QImage sheetPicture(const std::vector<std::uint8_t>& bytes);

// Shows in the sheet view and the swatches what an edit would make of the loaded sheet, written
// to nothing: the preview works on a checked copy of the file's bytes, and the file, WorkBuffer
// and the undo history are left as they are. While a preview is shown the window title says so
// and Esc ends it; ending it puts back what was shown before.
class SheetPreview : public QObject {
    Q_OBJECT

public:
    SheetPreview(QWidget& window, sheet::WorkingState& state, QLabel& sheetView,
                 SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches);

    // Shows the loaded sheet as `edit`, the change an edit would write, leaves a copy of its
    // bytes. When the sheet cannot be read as a Sheet, or the change refuses, nothing is shown
    // and false comes back: a preview is offered in passing and reports no failure.
    bool show(const sheet::SheetEdit& edit);
    // Shows `picture` in the sheet view alone as a preview, the swatches as they are.
    void showView(const QImage& picture);
    // Puts back the view and the swatches as they were before the preview; nothing if none.
    void end();
    bool active() const { return m_active; }

    // What the window title adds while a preview is shown.
    static QString titleMark();

signals:
    // A preview has ended, by end(), by Esc or by a reload of the sheet.
    void ended();
    // show() has put an edit's preview in place of whatever preview was shown.
    void editShown();

private:
    // Keeps what is shown and marks the title, unless a preview is already shown.
    void begin();
    void drawSwatches(const std::vector<std::uint8_t>& bytes);

    QWidget& m_window;
    sheet::WorkingState& m_state;
    QLabel& m_sheetView;
    SwatchPanel& m_spriteSwatches;
    SwatchPanel& m_portraitSwatches;
    QShortcut* m_escape;
    bool m_active = false;
    // What was shown before the preview, to put back at its end.
    QString m_savedTitle;
    QPixmap m_savedView;
    std::array<QImage, 2> m_savedSwatches;
};

}  // namespace ui
