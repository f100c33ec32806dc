#pragma once

#include <QObject>
#include <QString>

class QWidget;

#include "ui/editor/editor_context.h"

namespace ui {

// A tooltip on every control of the window, one sentence on what it does, alongside the hover
// previews and the swatches' and pixels' own tooltips: a swatch or a pixel names itself, and the
// panel's or the view's sentence shows where there is nothing to name. The sheet area's sentence
// follows the document: with no sheet, where one comes from.
class ControlTips : public QObject {
    Q_OBJECT

public:
    explicit ControlTips(EditorContext& context);

    // The sheet area's sentence for the document as it stands.
    QString sheetAreaTip() const;

private:
    void setTip(QWidget* control, const QString& tip);
    void showSheetAreaTip();

    EditorContext& m_context;
};

}  // namespace ui
