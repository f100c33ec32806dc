#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <optional>
#include <string>

#include "sheet/colour_vision.h"
#include "sheet/sample_sheet.h"
#include "tests/board_fixture.h"
#include "ui/board/variant_board.h"

// "Save picture…" of the variant board: the picture says what it shows (the sheet, the vision
// and its severity, the alike list), under the tiles as they are shown, and a picture larger
// than 4096 pixels a side is only written when the user says so.
namespace {

using namespace fixture;

class BoardPictureTest : public BoardTest {
protected:
    // Saves the board to `name` in the test's folder through its button; the picture read back.
    QImage save(const std::string& name) {
        const std::string out = m_folder.file(name);
        board().setPictureChooser(
            [out](QWidget*, const QString&) { return std::optional(QString::fromStdString(out)); });
        QTest::mouseClick(board().findChild<QPushButton*>("savePicture"), Qt::LeftButton);
        return fileExists(out) ? QImage(QString::fromStdString(out), "PNG") : QImage();
    }

    QImage canvas() { return grabbed(board().findChild<QWidget*>("canvas")); }
};

// The distinct colours of the rows of `picture` from `top` down.
QSet<QRgb> coloursBelow(const QImage& picture, int top) {
    QSet<QRgb> colours;
    for (int y = top; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    return colours;
}

TEST_F(BoardPictureTest, TheSavedPictureNamesTheSheetTheVisionItsSeverityAndTheAlikeList) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    openBoard();
    board().setVision(sheet::Vision::Deuteranopia, 0.87);
    settle();
    const QImage saved = save("board.png");
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    // The words, as the PNG carries them.
    const QString words = saved.text("Description");
    EXPECT_TRUE(words.contains("hero.bmp")) << words.toStdString();
    EXPECT_TRUE(words.contains("deuteranomaly at 87 %")) << words.toStdString();
    const QStringList alike = board().alikeLines();
    ASSERT_FALSE(alike.isEmpty());
    for (const QString& line : alike) {
        EXPECT_TRUE(words.contains(line)) << line.toStdString();
    }

    // The tiles as shown on top, then a strip below them with the words drawn in it.
    const QImage tiles = canvas();
    const QImage picture = saved.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.width(), tiles.width());
    ASSERT_GT(picture.height(), tiles.height());
    EXPECT_EQ(picture.copy(tiles.rect()), tiles);
    const QSet<QRgb> strip = coloursBelow(picture, tiles.height());
    EXPECT_TRUE(strip.contains(qRgb(255, 255, 255)));
    EXPECT_GT(strip.size(), 1) << "no words drawn";

    // Under another vision the strip says another thing.
    board().setVision(sheet::Vision::Normal);
    settle();
    const QImage normal = save("normal.png");
    EXPECT_TRUE(normal.text("Description").contains("under normal vision"));
    EXPECT_FALSE(normal.text("Description").contains("deuteranomaly"));
}

TEST_F(BoardPictureTest, APictureOverFourThousandPixelsASideIsWrittenOnlyWhenAskedFor) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    openBoard();
    std::optional<QSize> asked;
    bool answer = false;
    board().setPictureSizeAsker([&](QWidget*, QSize size) {
        asked = size;
        return answer;
    });
    // At 2x the whole board is under 4096 pixels a side: no question.
    board().setZoom(2);
    settle();
    EXPECT_FALSE(save("small.png").isNull());
    EXPECT_FALSE(asked.has_value());

    // At 8x the S tiles alone are 2048 x 3904 pixels, four to a row: asked, with the size it
    // would have, and a No writes nothing.
    board().setZoom(8);
    settle();
    EXPECT_TRUE(save("large.png").isNull());
    ASSERT_TRUE(asked.has_value());
    EXPECT_GT(asked->width(), 4 * 8 * 256);
    EXPECT_GT(asked->height(), 8 * 488);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    // The cursor is the board's own again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
