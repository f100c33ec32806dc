#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "ui/editor/editor_context.h"
#include "ui/swatches/swatch_menu.h"

class QMenu;

namespace ui {

// A palette copied onto any other, across the two panels too, where a drag copies only within
// one: "Copy palette N to ▸ 1-16" in the swatch menu, and Ctrl+C on a palette then Ctrl+V on
// another (see SwatchKeyboard). Each copy is one edit, one undo step.
class PaletteCopy : public QObject {
    Q_OBJECT

public:
    explicit PaletteCopy(EditorContext& context);

    // Palette index `source` (0-15) copied over palette index `target`; may throw
    // sheet::SheetError.
    void copy(int source, int target);

    // The palette Ctrl+C took, waiting for Ctrl+V; nothing once forgotten.
    void take(int source) { m_taken = source; }
    std::optional<int> taken() const { return m_taken; }
    void forget() { m_taken.reset(); }
    // Copies the palette taken over `target`; nothing when none is taken.
    void paste(int target);
    // Shows what pasting over `target` would write; false when nothing is taken or shown.
    bool previewPaste(int target);

private:
    std::vector<SwatchMenu::MenuEntry> menuEntries(QMenu& menu, int paletteIndex);

    EditorContext& m_context;
    std::optional<int> m_taken;
};

}  // namespace ui
