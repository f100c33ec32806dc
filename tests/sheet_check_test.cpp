/*
 * Checks that sheet::sheetProblem and sheet::requireSheet agree on which bytes are a 256 × 488
 * 8-bit bitmap sheet. Each case starts from fixture::makeSheet, applies its change, and expects
 * either no problem or the exact text naming the first wrong field. requireSheet must then either
 * accept the bytes or throw SheetError whose message is the file name, a fixed prefix and that
 * same text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// One change to a good sheet and the problem text it must produce.
struct CheckCase {
    const char* name;
    std::function<void(Bytes&)> change;
    const char* problem;  // nullptr: still a Sheet

    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// The expected length 126006 is the 1078-byte pixel offset plus 256 × 488 = 124928 pixel bytes.
// The changed offsets are 10 for the pixel offset, 14 for the info header size, 18 for width, 22
// for height, 28 for bits per pixel and 30 for compression.
const CheckCase kCases[] = {
    {"good", [](Bytes&) {}, nullptr},
    {"short5000", [](Bytes& b) { b.resize(5000); }, "5000 bytes long, not 126006"},
    {"short60000", [](Bytes& b) { b.resize(60000); }, "60000 bytes long, not 126006"},
    {"oneByteShort", [](Bytes& b) { b.pop_back(); }, "126005 bytes long, not 126006"},
    {"long200000", [](Bytes& b) { b.resize(200000, 0x11); }, "200000 bytes long, not 126006"},
    {"empty", [](Bytes& b) { b.clear(); }, "0 bytes long, not 126006"},
    {"signature", [](Bytes& b) { b[1] = 'A'; }, "no \"BM\" signature"},
    {"pixelOffset", [](Bytes& b) { fixture::setLe32(b, 10, 1079); },
     "pixel data at offset 1079, not 1078"},
    {"infoHeader", [](Bytes& b) { fixture::setLe32(b, 14, 124); },
     "info header of 124 bytes, not 40"},
    {"width", [](Bytes& b) { fixture::setLe32(b, 18, 488); }, "width 488, not 256"},
    {"heightTopDown", [](Bytes& b) { fixture::setLe32(b, 22, static_cast<std::uint32_t>(-488)); },
     "height -488, not 488"},
    {"height", [](Bytes& b) { fixture::setLe32(b, 22, 487); }, "height 487, not 488"},
    {"bitsPerPixel", [](Bytes& b) { fixture::setLe16(b, 28, 24); }, "24 bits per pixel"},
    {"compressed", [](Bytes& b) { fixture::setLe32(b, 30, 1); }, "compressed (method 1)"},
    // The first wrong field is the one reported.
    {"widthBeforeBits",
     [](Bytes& b) {
         // Both width and bits per pixel are wrong here, so the check must read width before it
         // reads bits per pixel.
         fixture::setLe32(b, 18, 32);
         fixture::setLe16(b, 28, 4);
     },
     "width 32, not 256"},
    // Fields that no command uses are not checked.
    {"unusedFields",
     [](Bytes& b) {
         fixture::setLe32(b, 2, 0);        // file size
         fixture::setLe16(b, 26, 7);       // planes
         fixture::setLe32(b, 34, 124928);  // image size
         fixture::setLe32(b, 38, 1);       // resolution
         fixture::setLe32(b, 46, 16);      // colours used
         fixture::setLe32(b, 50, 3);       // colours important
     },
     nullptr},
};

// Each row of kCases runs as its own test instance.
class SheetCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(SheetCheck, ReportsTheFirstWrongField) {
    Bytes bytes = fixture::makeSheet();
    GetParam().change(bytes);
    // An empty optional means the bytes are a sheet; otherwise it holds the text that follows the
    // colon in requireSheet's message.
    const auto problem = sheet::sheetProblem(bytes.data(), bytes.size());
    if (GetParam().problem == nullptr) {
        EXPECT_FALSE(problem.has_value()) << *problem;
        EXPECT_NO_THROW(sheet::requireSheet("hero.bmp", bytes.data(), bytes.size()));
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(*problem, GetParam().problem);
    // The message is checked through the try block rather than EXPECT_THROW, because its text must
    // match too.
    try {
        sheet::requireSheet("hero.bmp", bytes.data(), bytes.size());
        FAIL() << "accepted";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("hero.bmp: not a 256 × 488 8-bit sheet: ") + GetParam().problem);
    }
}

// CaseName takes each instance's name from its case, so a failure names the broken field.
INSTANTIATE_TEST_SUITE_P(Fields, SheetCheck, testing::ValuesIn(kCases), fixture::CaseName{});

}  // namespace
