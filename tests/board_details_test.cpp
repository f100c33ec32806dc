/*
 * Each fixture test loads the sample sheet and opens the board through the ShowVariants feature.
 * It then pumps queued events so the layout is final, and measures widgets found by object name,
 * by type or, for captions, by matching label text to the board's caption string. The TipWrap
 * suite instead feeds fixed strings straight to ui::wrappedTip and compares the exact result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "sheet/colour_vision.h"
#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"
#include "ui/editor/tip_text.h"

// The variant board's details: its captions stand apart, its bar keeps still, its severity is
// offered only for a deficiency, it speaks in the window's face, its tooltips are wrapped, and
// it closes with the window.
namespace {

using namespace fixture;
using Kind = sheet::VariantKind;

class BoardDetailsTest : public FeatureTest {
protected:
    // The board reference is taken before open() so the wait can watch that widget. A failed wait
    // is an EXPECT, not an ASSERT, because the method must still return the reference.
    ui::VariantBoard& openBoard() {
        ui::VariantBoard& board = feature<ui::ShowVariants>().board();
        feature<ui::ShowVariants>().open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&board));
        settle();
        return board;
    }

    // A fixed ten passes of processEvents, not a loop until idle, so layout work posted while
    // handling earlier layout work also runs before anything is measured.
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
        }
    }
};

// The caption label above tile `n` of `kind`.
QLabel* captionOf(ui::VariantBoard& board, Kind kind, int n) {
    // Labels are matched by text alone: the first label with that text is returned, and nullptr
    // when none has it.
    const QString text = board.caption(kind, n);
    for (QLabel* label : board.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

TEST_F(BoardDetailsTest, TheCaptionsOfSideBySideTilesStandAnEmApartAtOneTimes) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    board.setZoom(1);
    settle();
    for (const Kind kind : {Kind::Sprite, Kind::Portrait}) {
        for (const int n : {1, 2, 3}) {
            QLabel* left = captionOf(board, kind, n);
            QLabel* right = captionOf(board, kind, n + 1);
            ASSERT_NE(left, nullptr);
            ASSERT_NE(right, nullptr);
            const QFontMetrics metrics = left->fontMetrics();
            // The left caption's end is where its text stops, not its label's right edge, mapped
            // into board coordinates. With n from 1 to 3, the pairs checked are (1,2), (2,3) and
            // (3,4).
            const int leftEnd =
                left->mapTo(&board, QPoint(metrics.horizontalAdvance(left->text()), 0)).x();
            const int rightStart = right->mapTo(&board, QPoint(0, 0)).x();
            // The gap must be at least the advance of 'M' in the left label's font, that is one
            // em.
            EXPECT_GE(rightStart - leftEnd, metrics.horizontalAdvance('M'))
                << left->text().toStdString() << " | " << right->text().toStdString();
        }
    }
}

TEST_F(BoardDetailsTest, TheZoomButtonsStayPutWhenTheSeverityChanges) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    auto* zoomOut = board.findChild<QPushButton*>("zoomOut");
    ASSERT_NE(zoomOut, nullptr);
    std::vector<int> places;
    // Only the x position of zoomOut is recorded per severity, so a vertical shift would pass.
    for (const double severity : {1.0, 0.55, 0.05, 0.0}) {
        board.setVision(sheet::Vision::Deuteranopia, severity);
        settle();
        places.push_back(zoomOut->mapTo(&board, QPoint(0, 0)).x());
    }
    // Equality with a vector of the same length filled with the first place means every severity,
    // down to 0.0, left the button where 1.0 put it.
    EXPECT_EQ(places, std::vector<int>(places.size(), places.front()));
}

TEST_F(BoardDetailsTest, TheSeverityIsOfferedOnlyForADeficiency) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    auto* slider = board.findChild<QSlider*>("severitySlider");
    auto* vision = board.findChild<QComboBox*>("visionBox");
    ASSERT_NE(slider, nullptr);
    board.setVision(sheet::Vision::Normal);
    EXPECT_FALSE(slider->isEnabled());
    // Index 0 stands for normal vision; every other entry is a deficiency. Each one must enable
    // the slider, and going back to 0 must disable it again.
    for (int i = 1; i < vision->count(); ++i) {
        vision->setCurrentIndex(i);
        EXPECT_TRUE(slider->isEnabled()) << vision->currentText().toStdString();
        vision->setCurrentIndex(0);
        EXPECT_FALSE(slider->isEnabled()) << "normal vision after " << i;
    }
    // A severity kept from a deficiency stays, but is not offered under normal vision.
    board.setVision(sheet::Vision::Protanopia, 0.4);
    board.setVision(sheet::Vision::Normal, 0.4);
    EXPECT_FALSE(slider->isEnabled());
}

TEST_F(BoardDetailsTest, TheBoardItsMenusAndItsDialogsUseTheWindowsFace) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    const QFontInfo window(m_form->font());
    // QFontInfo reports the font actually resolved, not the one requested. findChild yields the
    // first QLabel found.
    for (const QWidget* widget : {static_cast<const QWidget*>(&board),
                                  static_cast<const QWidget*>(board.findChild<QLabel*>())}) {
        const QFontInfo shown(widget->font());
        EXPECT_EQ(shown.family(), window.family()) << widget->objectName().toStdString();
        EXPECT_EQ(shown.pixelSize(), window.pixelSize());
    }
    QMenu menu;
    EXPECT_EQ(QFontInfo(menu.font()).family(), window.family());
    // QApplication::font with a class name gives the font that widgets of that class, here message
    // boxes, receive.
    EXPECT_EQ(QFontInfo(QApplication::font("QMessageBox")).family(), window.family());
}

TEST_F(BoardDetailsTest, EveryTooltipOfTheWindowAndTheBoardIsWrappedAtSixtyCharacters) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    int tips = 0;
    int wrapped = 0;
    for (QWidget* top : {static_cast<QWidget*>(m_form.get()), static_cast<QWidget*>(&board)}) {
        for (const QWidget* widget : top->findChildren<QWidget*>()) {
            const QString tip = widget->toolTip();
            if (tip.isEmpty()) {
                continue;
            }
            ++tips;
            wrapped += tip.contains('\n') ? 1 : 0;
            for (const QString& line : tip.split('\n')) {
                EXPECT_LE(line.size(), 60)
                    << widget->objectName().toStdString() << ": " << line.toStdString();
            }
        }
    }
    // These lower bounds keep the loop from passing on an empty or unwrapped set of tips.
    EXPECT_GT(tips, 20);
    EXPECT_GT(wrapped, 5);
    // A tooltip set later, anywhere, is wrapped as it is set.
    QWidget later;
    // Thirty "word"s joined by spaces make 149 characters, so wrapping must happen on a plain
    // widget created here. Turning the breaks back into spaces must give the text back unchanged,
    // so breaks only ever replace spaces.
    later.setToolTip(QString("word ").repeated(30).trimmed());
    for (const QString& line : later.toolTip().split('\n')) {
        EXPECT_LE(line.size(), 60);
    }
    EXPECT_EQ(later.toolTip().replace('\n', ' '), QString("word ").repeated(30).trimmed());
}

struct WrapCase {
    const char* name;
    QString tip;
    QString expected;
    // PrintTo makes gtest show the case's name instead of its bytes.
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class TipWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TipWrap, BreaksLongLinesAtTheLastSpaceBeforeSixtyCharacters) {
    EXPECT_EQ(ui::wrappedTip(GetParam().tip).toStdString(), GetParam().expected.toStdString());
}

const QString k60 = QString("a").repeated(60);
// 29 characters, so two of them with a space make 59 and fit on one line, while a third would make
// 89.
const QString k30 = QString("b").repeated(29);

// long_word_alone: a 61-character word is given a line of its own and not cut. kept_breaks:
// newlines already present stay. rich_text_left: text opening with a tag comes back as given.
INSTANTIATE_TEST_SUITE_P(
    Tips, TipWrap,
    testing::Values(WrapCase{"short", "Zoom in (Ctrl++)", "Zoom in (Ctrl++)"},
                    WrapCase{"exactly_sixty", k60, k60},
                    WrapCase{"two_halves", k30 + " " + k30 + " " + k30,
                             k30 + " " + k30 + "\n" + k30},
                    WrapCase{"long_word_alone", "x " + k60 + "a y", "x\n" + k60 + "a\ny"},
                    WrapCase{"kept_breaks", "one\ntwo", "one\ntwo"},
                    WrapCase{"rich_text_left", "<b>" + k60 + " " + k60 + "</b>",
                             "<b>" + k60 + " " + k60 + "</b>"}),
    [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

// Closing the editor's window must hide the board too, not leave it open on its own.
TEST_F(BoardDetailsTest, TheBoardClosesWithTheWindow) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    ui::VariantBoard& board = openBoard();
    ASSERT_TRUE(board.isVisible());
    m_form->close();
    EXPECT_FALSE(board.isVisible());
}

}  // namespace
