#pragma once

#include <QLabel>

class QPaintEvent;

namespace ui {

// The sheet at 1:1 (Image1): a label whose picture is drawn with nearest-neighbour sampling at
// every display scale, so that each device pixel shows the colour of one sheet pixel and never a
// blend of two.
class SheetView : public QLabel {
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
