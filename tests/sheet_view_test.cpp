#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include "tests/sheet_fixture.h"
#include "tests/window_fixture.h"
#include "ui/document/sheet_picture.h"
#include "ui/document/sheet_view.h"

namespace {

using fixture::Bytes;

class SheetViewScale : public testing::TestWithParam<int> {};

// At scale s each sheet pixel covers an s x s square of the view, in its own colour alone.
TEST_P(SheetViewScale, EverySheetPixelCoversItsOwnSquare) {
    const int scale = GetParam();
    const Bytes bytes = fixture::makeSheet();
    ui::SheetView view(nullptr);
    view.setPicture(ui::sheetPicture(bytes));
    view.setScale(scale);
    view.resize(view.sizeHint());
    ASSERT_EQ(view.sizeHint(), QSize(256 * scale, 488 * scale));

    const QImage shown = fixture::grabbed(&view);
    const QImage expected = fixture::expectedPicture(bytes);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x / scale, y / scale))
                << "view pixel " << x << ", " << y;
        }
    }
    // A point of the view names the sheet pixel under it; left of or above the picture, none.
    EXPECT_EQ(view.picturePoint({scale * 17 + scale - 1, scale * 400}), QPoint(17, 400));
    EXPECT_EQ(view.picturePoint({-1, 0}).x(), -1);
}

INSTANTIATE_TEST_SUITE_P(Scales, SheetViewScale, testing::Values(1, 2, 3, 8));

TEST(SheetView, ItsScaleStaysWithinOneToEight) {
    ui::SheetView view(nullptr);
    view.setScale(0);
    EXPECT_EQ(view.scale(), 1);
    view.setScale(9);
    EXPECT_EQ(view.scale(), 8);
}

}  // namespace
