#pragma once

#include <QObject>
#include <functional>

#include "ui/editor/editor_context.h"

namespace ui {

class VariantDialog;

// "New variant of palette N…" in the swatch menu: the variant dialog, a live preview of its
// choices in the view and the swatches, and on OK one edit of the target palette.
class NewVariant : public QObject {
    Q_OBJECT

public:
    // Runs the dialog to its end and returns its result (QDialog::Accepted or Rejected).
    using DialogRunner = std::function<int(VariantDialog& dialog)>;

    explicit NewVariant(EditorContext& context);

    // A modal dialog unless replaced.
    void setDialogRunner(DialogRunner runner);
    // Makes a variant of palette `paletteIndex` (0-15); may throw sheet::SheetError.
    void makeVariant(int paletteIndex);
    // Shows the dialog's choices in the view and the swatches, written to nothing.
    void preview(const VariantDialog& dialog);

private:
    EditorContext& m_context;
    DialogRunner m_runner;
};

}  // namespace ui
