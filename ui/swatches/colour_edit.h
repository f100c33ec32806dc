#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/editor/editor_context.h"

class QWidget;

namespace ui {

class SwatchPanel;

// A double click on a swatch cell asks for a colour, starting from that entry's, and sets the
// entry to it: one edit of three bytes. While the colour is chosen, the sheet and the swatch show
// it as a preview, written to nothing until the dialog is accepted.
class ColourEdit : public QObject {
    Q_OBJECT

public:
    // Called with each colour the dialog shows while it is open.
    using ColourShown = std::function<void(const QColor& colour)>;
    // Asks for a colour, starting from `initial` and telling `shown` of each one on the way;
    // nothing means cancelled.
    using ColourChooser = std::function<std::optional<QColor>(
        QWidget* parent, const QColor& initial, const QString& title, const ColourShown& shown)>;

    explicit ColourEdit(EditorContext& context);

    // The colour dialog unless replaced.
    void setColourChooser(ColourChooser chooser);

    // Asks for the colour of colour-table entry `entry` (0-255) and writes it; may throw
    // sheet::SheetError.
    void editColour(int entry);

private:
    void watchDoubleClicks(SwatchPanel& panel);

    EditorContext& m_context;
    ColourChooser m_chooser;
};

}  // namespace ui
