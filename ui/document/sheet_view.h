#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "ui/document/picture_zoom.h"

class QPaintEvent;

namespace ui {

// The sheet's picture (Image1): a label whose picture is drawn at a whole-number scale from its
// top-left corner, with nearest-neighbour sampling at every display scale, so that each device
// pixel shows the colour of one sheet pixel and never a blend of two. The window shows it at 1:1;
// other views set a larger scale.
class SheetView : public QLabel {
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent);

    // Shows `picture` in place of what was shown; a null picture shows nothing.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    // Each picture pixel covers `scale` x `scale` pixels of the view (limited to the picture
    // zooms).
    void setScale(int scale);
    int scale() const { return m_scale; }

    // The picture point (x from the left, y from the top) under a point of the view.
    QPoint picturePoint(QPoint viewPoint) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    // The picture as the screen takes it, made once per picture rather than at every paint.
    QPixmap m_shown;
    int m_scale = kMinPictureZoom;
};

}  // namespace ui
