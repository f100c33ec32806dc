// The release files and the blank demo sheet, opened by Qt's own bitmap reader: an independent
// check that other programs see them as the intended 8-bit indexed bitmaps.
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "sheet/demo_sheet.h"
#include "sheet/release_export.h"
#include "sheet/working_state.h"
#include "tests/release_test_folders.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using namespace release_fixture;

QImage readImage(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
    return image;
}

// The colour that entry `e` of the colour table in `bytes` stands for (blue, green, red).
QRgb entryColour(const Bytes& bytes, std::uint8_t e) {
    const std::size_t at = kTable + 4 * std::size_t{e};
    return qRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
}

class QtReader : public testing::Test {
protected:
    void SetUp() override {
        // Pixels whose palette bits are 0, so that the replaced palette 0 shows in the image.
        m_demo = fixture::makeSheet();
        m_raw = fixture::makeSheet();
        for (std::size_t i = kPixels; i < m_raw.size(); ++i) {
            m_demo[i] = static_cast<std::uint8_t>(m_demo[i] & 0x1F);
            m_raw[i] = static_cast<std::uint8_t>(m_raw[i] & 0x0F);
        }
        for (std::size_t i = kTable; i < kPixels; ++i) {
            m_raw[i] = static_cast<std::uint8_t>(m_raw[i] * 3 + 1);
        }
        fixture::writeBytes(m_folder.demo("hero.bmp"), m_demo);
        fixture::writeBytes(m_folder.raw("hero.bmp"), m_raw);
        sheet::WorkingState state;
        state.WorkFolder = m_folder.path();
        sheet::BuildRelease(state, m_folder.demoFolder());
    }

    WorkFolder m_folder;
    Bytes m_demo;
    Bytes m_raw;
};

TEST_F(QtReader, PortraitFileIsAn8BitIndexed32By48Bitmap) {
    // P3 carries raw palette 10 in the place of palette 0.
    const QImage image = readImage(m_folder.release("hero_P3.bmp"));
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 48);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    const Bytes expected = expectedPortraitFile(m_raw, 10);
    // Picture row y (from the top) is stored row 47 - y.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 47}, {31, 47}, {13, 21}}) {
        const std::uint8_t pixel = m_raw[rawPortraitByte(47 - y, x)];
        EXPECT_EQ(image.pixelIndex(x, y), pixel) << x << ", " << y;
        EXPECT_EQ(image.pixel(x, y), entryColour(expected, pixel)) << x << ", " << y;
    }
    // Palette 0 of the file is raw palette 10.
    for (int m = 0; m < 16; ++m) {
        EXPECT_EQ(image.color(m), entryColour(m_raw, static_cast<std::uint8_t>(160 + m))) << m;
    }
}

TEST_F(QtReader, SpriteFileIsAn8BitIndexed256By488Bitmap) {
    // S5 carries demo palette 4 in the place of palette 0.
    const QImage image = readImage(m_folder.release("hero_S5.bmp"));
    ASSERT_EQ(image.width(), 256);
    ASSERT_EQ(image.height(), 488);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    const Bytes expected = expectedSpriteFile(m_demo, 4);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 487}, {255, 487}, {100, 300}}) {
        const std::uint8_t pixel =
            m_demo[kPixels + 256 * static_cast<std::size_t>(487 - y) + static_cast<std::size_t>(x)];
        EXPECT_EQ(image.pixelIndex(x, y), pixel) << x << ", " << y;
        EXPECT_EQ(image.pixel(x, y), entryColour(expected, pixel)) << x << ", " << y;
    }
    for (int m = 0; m < 16; ++m) {
        EXPECT_EQ(image.color(m), entryColour(m_demo, static_cast<std::uint8_t>(64 + m))) << m;
        EXPECT_EQ(image.color(16 + m), entryColour(m_demo, static_cast<std::uint8_t>(16 + m))) << m;
    }
}

TEST(QtReaderDemo, BlankDemoSheetBeforeAnyReadIsABlack256By488Bitmap) {
    fixture::TempFolder folder;
    sheet::WorkingState state;
    state.WorkFolder = folder.path();
    sheet::MakeDemoSheet(state);
    const QImage image = readImage(folder.file("demosprite.bmp"));
    ASSERT_EQ(image.width(), 256);
    ASSERT_EQ(image.height(), 488);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 487}, {128, 200}}) {
        EXPECT_EQ(image.pixelIndex(x, y), 0);
        EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0));
    }
}

}  // namespace
