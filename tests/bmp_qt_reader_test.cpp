// The reader of other programs' bitmaps beside Qt's own: for every fixture, built in code or
// written by another program, both give the same index for every pixel and the same colour table,
// or for truecolour the same colour for every pixel.
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sheet_error.h"
#include "tests/bmp_fixture.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

struct Fixture {
    std::string name;
    Bytes bytes;
    // Qt 6 reads no 16-, 52- or 56-byte header, and no bit fields on indexed pixels.
    bool qtCannotRead = false;
    // Qt leaves the pixels a delta escape skips unset, where the core makes them index 0.
    bool skipsPixels = false;
    friend void PrintTo(const Fixture& c, std::ostream* os) { *os << c.name; }
};

std::vector<Fixture> everyFixture() {
    std::vector<Fixture> fixtures;
    for (const auto& [layout, colours] : bmp_fixture::everyLayout()) {
        const bool unreadable = layout.infoSize == 16 || layout.infoSize == 52 ||
                                layout.infoSize == 56 ||
                                (layout.compression == 3 && layout.bits <= 8);
        fixtures.push_back({layout.name,
                            bmp_fixture::encode(bmp_fixture::makePicture(colours), layout),
                            unreadable, layout.deltas});
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SHEETPAL_BMP_FIXTURES)) {
        if (entry.path().extension() == ".bmp") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string name = path.stem().string();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        fixtures.push_back({name, fixture::readBytes(path.string()), false, false});
    }
    return fixtures;
}

// A colour as red + 256 green + 65536 blue, from Qt's.
std::uint32_t fromQt(QRgb rgb) {
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

class BesideQt : public testing::TestWithParam<Fixture> {};

TEST_P(BesideQt, BothReadersGiveTheSamePixelsAndColours) {
    const Fixture& param = GetParam();
    const Bytes& bytes = param.bytes;
    const sheet::BmpPicture picture = sheet::readBmp(param.name, bytes.data(), bytes.size());
    QImage image;
    const bool loaded = image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    if (param.qtCannotRead) {
        ASSERT_FALSE(loaded) << "Qt reads this layout now: compare it";
        GTEST_SKIP() << "a layout Qt does not read";
    }
    ASSERT_TRUE(loaded);
    ASSERT_EQ(image.width(), 256);
    ASSERT_EQ(image.height(), 488);
    std::size_t wrong = 0;
    // Qt gives a 1-bit picture as Format_Mono, its two entries in an order of its own: there the
    // pixels are compared by colour.
    const bool byColour = picture.truecolour() || image.format() == QImage::Format_Mono;
    if (!picture.truecolour()) {
        ASSERT_TRUE(image.format() == QImage::Format_Indexed8 || byColour) << image.format();
        ASSERT_EQ(static_cast<std::size_t>(image.colorCount()), picture.colourCount);
        std::vector<std::uint32_t> ours, qts;
        for (std::size_t e = 0; e < picture.colourCount; ++e) {
            ours.push_back(picture.entryColour(e));
            qts.push_back(fromQt(image.color(static_cast<int>(e))));
        }
        if (byColour) {
            std::sort(ours.begin(), ours.end());
            std::sort(qts.begin(), qts.end());
        }
        EXPECT_EQ(ours, qts);
    }
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::size_t i = static_cast<std::size_t>(487 - y) * 256 + x;
            if (param.skipsPixels && picture.indices[i] == 0) {
                continue;
            }
            wrong += byColour ? picture.pixelColour(i) != fromQt(image.pixel(x, y))
                              : picture.indices[i] != image.pixelIndex(x, y);
        }
    }
    EXPECT_EQ(wrong, 0u);
    // The Sheet normalize makes of it shows every pixel in the colour Qt shows.
    if (picture.truecolour()) {
        return;
    }
    Bytes sheetBytes(126006);
    sheet::buildSheet(param.name, picture, nullptr, sheetBytes.data());
    wrong = 0;
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::size_t at = 54 + 4 * std::size_t{sheetBytes[1078 + (487 - y) * 256 + x]};
            const std::uint32_t colour = sheetBytes[at + 2] | sheetBytes[at + 1] << 8 |
                                         static_cast<std::uint32_t>(sheetBytes[at]) << 16;
            const std::size_t i = static_cast<std::size_t>(487 - y) * 256 + x;
            if (!(param.skipsPixels && picture.indices[i] == 0)) {
                wrong += colour != fromQt(image.pixel(x, y));
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BesideQt, testing::ValuesIn(everyFixture()), fixture::CaseName());

}  // namespace
