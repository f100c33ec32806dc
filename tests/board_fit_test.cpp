// Run at one display scale each (1, 1.25, 1.5 and 2): the variant board fits a small screen,
// with a minimum size of at most 640 x 480 logical pixels, and at that size every button and
// label of it shows its whole text and the tiles' scroll bar is on the board.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <string>

#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"

namespace {

using namespace fixture;

using BoardFitTest = FeatureTest;

constexpr QSize kSmallestRoom(640, 480);

void settle() {
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
}

// The widths a control's text needs that it does not have, one line per control; empty when
// every text is whole.
std::string cutTexts(const QWidget& board) {
    std::string cut;
    for (const QPushButton* button : board.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&board) || button->text().isEmpty()) {
            continue;
        }
        // The area the style draws the text in, against the text's width in the button's face.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int needed = button->fontMetrics().horizontalAdvance(button->text().remove('&'));
        if (room < needed) {
            cut += button->text().toStdString() + ": " + std::to_string(room) + " < " +
                   std::to_string(needed) + "\n";
        }
    }
    for (const QLabel* label : board.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&board) || label->wordWrap() || label->text().isEmpty() ||
            label->objectName() == "boardMessage") {
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (label->contentsRect().width() < needed) {
            cut += label->text().toStdString() + ": " +
                   std::to_string(label->contentsRect().width()) + " < " + std::to_string(needed) +
                   "\n";
        }
    }
    return cut;
}

TEST_F(BoardFitTest, TheBoardFitsSixHundredFortyByFourHundredEightyWithEveryTextWhole) {
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = feature<ui::ShowVariants>().board();
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    settle();
    EXPECT_DOUBLE_EQ(board.devicePixelRatioF(), scale);

    const QSize smallest = board.minimumSizeHint().expandedTo(board.minimumSize());
    EXPECT_LE(smallest.width(), kSmallestRoom.width()) << "at " << scale;
    EXPECT_LE(smallest.height(), kSmallestRoom.height()) << "at " << scale;

    board.resize(kSmallestRoom);
    settle();
    ASSERT_EQ(board.size(), kSmallestRoom);
    EXPECT_EQ(cutTexts(board), "") << "at " << scale;
    // The tiles' area, with its scroll bars, lies on the board.
    const auto* tiles = board.findChild<QScrollArea*>("tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(board.rect().contains(tiles->geometry())) << "at " << scale;
    EXPECT_GT(tiles->viewport()->height(), 0);
    // The bar's controls past its right edge are reached by its own scroll bar.
    const auto* bar = board.findChild<QScrollArea*>("boardBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(board.rect().contains(bar->geometry()));
    const auto* whole = board.findChild<QPushButton*>("wholeSheet");
    ASSERT_NE(whole, nullptr);
    const int reach = bar->viewport()->width() + bar->horizontalScrollBar()->maximum();
    EXPECT_LE(whole->mapTo(bar->widget(), QPoint(whole->width(), 0)).x(), reach);
}

}  // namespace
