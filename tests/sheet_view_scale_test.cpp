// Run at one display scale each (QT_SCALE_FACTOR 1.25, 1.5 and 2): the sheet view and its
// previews, and the variant board's tiles, must show every device pixel in the colour of one
// sheet pixel, never a blend.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

using SheetViewScaleTest = FeatureTest;

// The colours that the sheet's pixels show, from the layout: every pixel byte names an entry.
QSet<QRgb> shownColours(const Bytes& bytes) {
    QSet<QRgb> colours;
    for (std::size_t i = 1078; i < bytes.size(); ++i) {
        colours.insert(entryColour(bytes, bytes[i]));
    }
    return colours;
}

// How many device pixels of `picture` show none of `colours`.
int strangePixels(const QImage& picture, const QSet<QRgb>& colours) {
    int strange = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            strange += colours.contains(picture.pixel(x, y) | 0xFF000000u) ? 0 : 1;
        }
    }
    return strange;
}

TEST_F(SheetViewScaleTest, EveryDevicePixelIsTheColourOfOneSheetPixel) {
    const qreal scale = sheetView()->devicePixelRatioF();
    ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR above 1";

    // The sample sheet's sprites have edges between unrelated colours on every row, where a
    // smooth scale would blend.
    const Bytes before = sheet::makeSampleSheet();
    loadSheet(before, "hero.bmp");
    const QImage shown = grabbed(sheetView());
    EXPECT_EQ(shown.width(), std::lround(256 * scale));
    EXPECT_EQ(shown.height(), std::lround(488 * scale));
    EXPECT_EQ(strangePixels(shown, shownColours(before)), 0);
    // Each device pixel shows the sheet pixel under its centre.
    const QImage expected = expectedPicture(before);
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 37}, {255, 487}, {17, 401}}) {
        const QPoint device(static_cast<int>(std::floor((x + 0.5) * scale)),
                            static_cast<int>(std::floor((y + 0.5) * scale)));
        EXPECT_EQ(shown.pixel(device), expected.pixel(x, y)) << x << ", " << y;
    }

    // The swatches show their entries' colours and nothing between them.
    QSet<QRgb> entries;
    for (int e = 0; e < 256; ++e) {
        entries.insert(entryColour(before, e));
    }
    EXPECT_EQ(strangePixels(grabbed(panel("Image2")), entries), 0);
    EXPECT_EQ(strangePixels(grabbed(panel("Image3")), entries), 0);

    // A preview shows its colours the same way.
    const auto copyTwoToFive = [](std::span<std::uint8_t> bytes) {
        const Bytes copied = withPaletteCopied(Bytes(bytes.begin(), bytes.end()), 1, 4);
        std::copy(copied.begin(), copied.end(), bytes.begin());
    };
    Bytes previewed = before;
    copyTwoToFive(previewed);
    ASSERT_TRUE(feature<ui::SheetPreview>().show(sheet::SheetEdit(
        [&](std::span<std::uint8_t> bytes, sheet::SheetEdit::Scratch) { copyTwoToFive(bytes); })));
    EXPECT_EQ(strangePixels(grabbed(sheetView()), shownColours(previewed)), 0);
}

TEST_F(SheetViewScaleTest, EveryDevicePixelOfABoardTileIsTheColourOfOneSheetPixel) {
    const Bytes bytes = sheet::makeSampleSheet();
    loadSheet(bytes, "hero.bmp");
    auto& opener = feature<ui::ShowVariants>();
    opener.open();
    ui::VariantBoard& board = opener.board();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    // S6 is the sheet with palette 6 in palette 1's place.
    const QSet<QRgb> colours = shownColours(withPaletteCopied(bytes, 5, 0));
    for (const int zoom : {1, 3, 4, 8}) {
        // From 4x a part of the sheet, with edges between unrelated colours.
        if (zoom >= 4) {
            board.setRegion(sheet::VariantKind::Sprite, QRect(64, 150, 64, 80));
        }
        board.setZoom(zoom);
        for (int pass = 0; pass < 10; ++pass) {
            QCoreApplication::processEvents();
        }
        ui::VariantTile* tile = board.tile(sheet::VariantKind::Sprite, 6);
        ASSERT_NE(tile, nullptr);
        const QImage shown = grabbed(tile);
        const qreal scale = shown.width() / static_cast<qreal>(tile->width());
        ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR above 1";
        // The picture's place in device pixels, less the one device pixel at each edge that
        // the frame may share.
        const QRect place = tile->pictureRect();
        const QRect device(QPoint(static_cast<int>(std::ceil(place.left() * scale)) + 1,
                                  static_cast<int>(std::ceil(place.top() * scale)) + 1),
                           QPoint(static_cast<int>(std::floor((place.right() + 1) * scale)) - 2,
                                  static_cast<int>(std::floor((place.bottom() + 1) * scale)) - 2));
        EXPECT_EQ(strangePixels(shown.copy(device), colours), 0) << "zoom " << zoom;
    }
}

}  // namespace
