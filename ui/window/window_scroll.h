#pragma once

#include <QRect>

class QScrollArea;
class QWidget;

namespace ui {

// Fits `window`, a window of a fixed designed size whose frame at that size would stand at
// `frame` (its margins are what the frame adds to the designed size), on a
// screen whose free area is `screen`. When the frame fits, nothing changes. When it is larger,
// the window's controls go, at their designed places, into a scroll area that fills the window;
// the window shrinks to the free area and is placed with its top-left corner on it. Called again
// with another free area and the scroll area it returned (`scrolled`; nothing the first time), it
// fits the scrolled window to that one. Returns the scroll area, or nothing when the window fits
// unscrolled.
QScrollArea* scrollWhenLarger(QWidget& window, QScrollArea* scrolled, const QRect& frame,
                              const QRect& screen);

}  // namespace ui
