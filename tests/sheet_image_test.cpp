#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_image.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// A file on disk, and what one read of it must find.
struct ImageCase {
    const char* name;
    Bytes (*bytes)();
    bool sheet;
    // The problem's words, when it is no sheet.
    const char* problem;
    friend void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }
};

Bytes aSheet() {
    return fixture::makeSheet();
}
Bytes oneByteLonger() {
    Bytes bytes = fixture::makeSheet();
    bytes.push_back(0);
    return bytes;
}
Bytes cutShort() {
    Bytes bytes = fixture::makeSheet();
    bytes.resize(5000);
    return bytes;
}
// Longer than any bitmap the reader takes: the read stops at its limit.
Bytes threeMegabytes() {
    Bytes bytes = fixture::makeSheet();
    bytes.resize(3u << 20);
    return bytes;
}

class SheetImageRead : public testing::TestWithParam<ImageCase> {};

TEST_P(SheetImageRead, OneReadGivesTheBytesTheLengthAndTheVerdict) {
    const ImageCase& c = GetParam();
    fixture::TempFolder folder;
    const Bytes bytes = c.bytes();
    const std::string path = folder.write("x.bmp", bytes);
    sheet::FileLayer files;

    const sheet::SheetImage image = sheet::readSheetImage(files, path);
    EXPECT_EQ(image.fileSize, bytes.size());
    const std::size_t limit = std::size_t{1} << 21;
    EXPECT_EQ(image.bytes, Bytes(bytes.begin(), bytes.begin() + std::min(bytes.size(), limit)));
    EXPECT_EQ(image.whole(), bytes.size() <= limit);
    EXPECT_EQ(image.isSheet(), c.sheet);
    if (!c.sheet) {
        ASSERT_TRUE(image.problem.has_value());
        EXPECT_NE(image.problem->find(c.problem), std::string::npos) << *image.problem;
    }

    // Into a buffer of a Sheet's length, as the edit cycle reads: the same verdict.
    Bytes room(126006, 0xEE);
    const sheet::SheetRead read =
        sheet::readSheetImage(files, path, sheet::OpenMode::ReadOnly, room);
    EXPECT_EQ(read.bytesRead, std::min<std::size_t>(bytes.size(), 126006));
    EXPECT_EQ(read.fileSize, bytes.size());
    EXPECT_EQ(read.isSheet(), c.sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SheetImageRead,
    testing::Values(ImageCase{"sheet", aSheet, true, ""},
                    ImageCase{"one_byte_longer", oneByteLonger, false, "126007 bytes long"},
                    ImageCase{"cut_short", cutShort, false, "5000 bytes long"},
                    ImageCase{"three_megabytes", threeMegabytes, false, "3145728 bytes long"}),
    fixture::CaseName());

}  // namespace
