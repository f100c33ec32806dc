#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "ui/editor/editor_context.h"

class QWidget;

namespace ui {

// "Swap with palette…" in the swatch menu: asks for the other palette and exchanges the two
// palettes' sixteen colours as one edit.
class PaletteSwap : public QObject {
    Q_OBJECT

public:
    // Asks for the palette number (1-16) to swap palette number `number` with; nothing means
    // cancelled.
    using PaletteChooser = std::function<std::optional<int>(QWidget* parent, int number)>;

    explicit PaletteSwap(EditorContext& context);

    // A number dialog unless replaced.
    void setPaletteChooser(PaletteChooser chooser);
    // Asks for the other palette and swaps palette `paletteIndex` (0-15) with it; may throw
    // sheet::SheetError.
    void swapWithChosen(int paletteIndex);

private:
    EditorContext& m_context;
    PaletteChooser m_chooser;
};

}  // namespace ui
