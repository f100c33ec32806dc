#pragma once

#include <QScrollArea>
#include <QSize>

class QHBoxLayout;

namespace ui {

// The variant board's bar: its controls in one row that scrolls sideways when the board is
// narrower than they are, so that the board's own minimum width does not depend on them and no
// control is ever squeezed below its size. Its height is the row's, with room for the scroll
// bar, so that nothing moves when the bar appears.
class BoardBar : public QScrollArea {
    Q_OBJECT

public:
    explicit BoardBar(QWidget* parent);

    // The row the controls go into, left to right.
    QHBoxLayout* row() const { return m_row; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int barHeight() const;

    QHBoxLayout* m_row = nullptr;
};

}  // namespace ui
