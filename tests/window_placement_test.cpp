#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <string>

#include "ui/editor/window_placement.h"

namespace {

// The window's frame at its designed place: 609 x 556 at (272, 190).
const QRect kDesigned(272, 190, 609, 556);

struct PlacementCase {
    const char* what;
    QRect designed;
    QRect screen;
    QPoint expected;
};

class WindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, StaysWhereDesignedOrMovesTheLeastToBeWhollyVisible) {
    const PlacementCase& c = GetParam();
    const QPoint placed = ui::placeOnScreen(c.designed, c.screen);
    EXPECT_EQ(placed, c.expected) << "got (" << placed.x() << ", " << placed.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    testing::Values(
        PlacementCase{"full_hd", kDesigned, {0, 0, 1920, 1040}, {272, 190}},
        // Exactly fits: right edge 880, bottom edge 745.
        PlacementCase{"exact_fit", kDesigned, {0, 0, 881, 746}, {272, 190}},
        // A 1600 x 900 screen at 2x scale is 800 x 450 in window units, less a 30-unit panel.
        PlacementCase{"scaled_2x", kDesigned, {0, 0, 800, 420}, {191, 0}},
        PlacementCase{"one_short_right", kDesigned, {0, 0, 880, 746}, {271, 190}},
        PlacementCase{"one_short_below", kDesigned, {0, 0, 881, 745}, {272, 189}},
        // A panel along the top and left edge pushes the window in.
        PlacementCase{"panel_left_top", kDesigned, {300, 200, 1620, 880}, {300, 200}},
        // A second screen to the left, with negative coordinates.
        PlacementCase{"left_screen", {-900, 190, 609, 556}, {-1280, 0, 1280, 1024}, {-900, 190}},
        PlacementCase{"off_left", {-400, 190, 609, 556}, {0, 0, 1280, 1024}, {0, 190}},
        // Wider and taller than the screen: its top-left corner stays on the screen.
        PlacementCase{"too_large", kDesigned, {0, 0, 500, 400}, {0, 0}},
        PlacementCase{"too_large_offset", kDesigned, {100, 50, 500, 400}, {100, 50}}),
    [](const testing::TestParamInfo<PlacementCase>& param) {
        return std::string(param.param.what);
    });

}  // namespace
