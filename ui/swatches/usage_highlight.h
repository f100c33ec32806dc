#pragma once

#include <QImage>
#include <QObject>
#include <optional>

#include "ui/editor/editor_context.h"

namespace ui {

class SwatchPanel;

// While the pointer rests on a swatch, the sheet view shows the pixels of that entry as they are
// and every other pixel at a quarter of its brightness; with Shift held, the pixels of the
// entry's whole palette. It is a preview, written to nothing: the title says so, and Esc, the
// pointer leaving the swatch, a press on the panels and anything that reloads the sheet end it.
// Another preview shown already, a palette drag's included, is left as it is.
class UsageHighlight : public QObject {
    Q_OBJECT

public:
    explicit UsageHighlight(EditorContext& context);

    // Highlights entry `entry` (0-255), or with `wholePalette` every entry of its palette; false
    // when the loaded file is no Sheet or another preview is shown.
    bool highlight(int entry, bool wholePalette);
    void end();

    // The entry under the pointer while a highlight is shown.
    std::optional<int> highlightedEntry() const { return m_entry; }
    bool wholePalette() const { return m_wholePalette; }

    // `picture` (8-bit, with the Sheet's colour table) with every entry other than `entry`, or
    // other than those of its palette, at a quarter of its brightness.
    static QImage highlightPicture(const QImage& picture, int entry, bool wholePalette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void panelEvent(const SwatchPanel& panel, QEvent* event);
    void ended();

    EditorContext& m_context;
    std::optional<int> m_entry;
    bool m_wholePalette = false;
};

}  // namespace ui
