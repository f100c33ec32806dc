#pragma once

#include <QPoint>
#include <QRect>

namespace ui {

// Where a window whose frame would stand at `designed` goes on a screen whose free area is
// `screen`: at its designed place when it fits there, else moved the least distance that makes
// it wholly visible. A window larger than the screen keeps its top-left corner on the screen.
QPoint placeOnScreen(const QRect& designed, const QRect& screen);

}  // namespace ui
