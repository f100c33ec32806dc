#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

#include "ui/editor/editor_context.h"

class QMimeData;

namespace ui {

class SwatchPanel;

// A palette file dropped on a palette's swatch rows is imported into that palette, as "Import
// palette N…" imports it: one edit, so one undo step, and the window says what it took; while a
// box is open over the window it is refused, as the window refuses a file it would load. Any
// other file, or a drop beside the grid, is left to the window, which loads it as a picture.
class PaletteFileDrop : public QObject {
    Q_OBJECT

public:
    explicit PaletteFileDrop(EditorContext& context);

    // The palette file among dropped `data`: the first local file whose extension names a
    // palette format; nothing otherwise.
    static std::optional<QString> droppedPaletteFile(const QMimeData* data);
    // The palette index (0-15) whose swatch rows lie at `point` of `panel`.
    static std::optional<int> paletteAt(const SwatchPanel& panel, QPoint point);

    // Imports the palette file at `path` into palette `paletteIndex` (0-15); may throw
    // sheet::SheetError.
    void importDropped(int paletteIndex, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorContext& m_context;
};

}  // namespace ui
