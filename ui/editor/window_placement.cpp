#include "ui/editor/window_placement.h"

#include <algorithm>

namespace ui {

namespace {

// The start of a span of `length` at `designed`, moved the least to lie within
// [first, first + room), or at `first` when it is longer than the room.
int placeSpan(int designed, int length, int first, int room) {
    return std::max(first, std::min(designed, first + room - length));
}

}  // namespace

QPoint placeOnScreen(const QRect& designed, const QRect& screen) {
    return {placeSpan(designed.left(), designed.width(), screen.left(), screen.width()),
            placeSpan(designed.top(), designed.height(), screen.top(), screen.height())};
}

}  // namespace ui
