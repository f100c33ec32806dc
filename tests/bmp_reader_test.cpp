// The reader of other programs' bitmaps and `normalize`: every layout made a Sheet with every
// pixel's index kept, truecolour matched to the sheet it came from, and every refusal leaving its
// file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_error.h"
#include "tests/bmp_fixture.h"
#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"

namespace {

using bmp_fixture::Layout;
using bmp_fixture::LayoutCase;
using fixture::Bytes;

using fixture::cli;
using fixture::CliRun;

// Reads a little-endian 32-bit field; the last byte is widened before its shift so a top byte of
// 0x80 or more cannot overflow a signed int. For example, bytes 36 EC 01 00 give 0x1EC36, that is
// 126006.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The header every new Sheet gets, checked field by field against the layout of a Sheet.
Bytes sheetHeader() {
    // The first 54 bytes are the 14-byte file header and the 40-byte info header. 126006 is 1078 +
    // 256 × 488, and 1078 is 14 + 40 + 256 four-byte table entries. The checks use EXPECT, so a
    // mismatch is reported and the header is still returned for comparison.
    const Bytes sample = sheet::makeSampleSheet();
    Bytes header(sample.begin(), sample.begin() + 54);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    EXPECT_EQ(le32(header, 2), 126006u);
    EXPECT_EQ(le32(header, 10), 1078u);
    EXPECT_EQ(le32(header, 14), 40u);
    EXPECT_EQ(le32(header, 18), 256u);
    EXPECT_EQ(le32(header, 22), 488u);
    EXPECT_EQ(header[28], 8);
    EXPECT_EQ(le32(header, 30), 0u);
    return header;
}

// The colour of entry e of `table` as red + 256 green + 65536 blue.
std::uint32_t colourOf(const std::array<std::uint8_t, 4>& entry) {
    // Table entries are stored blue, green, red, reserved, so byte 2 becomes the low byte. For
    // example, {0x11, 0x22, 0x33, 0} gives 0x112233.
    return entry[2] | entry[1] << 8 | static_cast<std::uint32_t>(entry[0]) << 16;
}

// Each parameterised case gets its own temporary folder, so files written by one case never meet
// another's.
class EveryLayout : public testing::TestWithParam<LayoutCase> {
protected:
    fixture::TempFolder m_folder;
};

TEST_P(EveryLayout, ReaderGivesEveryPixelAndTheTableAsWritten) {
    // Each case pairs an encoder layout with the number of colours its picture uses.
    const auto& [layout, colours] = GetParam();
    const auto picture = bmp_fixture::makePicture(colours);
    const Bytes file = bmp_fixture::encode(picture, layout);
    // The reader works on the bytes in memory only. The name is the only other input.
    const sheet::BmpPicture read = sheet::readBmp("x.bmp", file.data(), file.size());
    EXPECT_EQ(read.infoHeaderSize, layout.infoSize);
    EXPECT_EQ(read.bitsPerPixel, layout.bits);
    EXPECT_EQ(read.topDown, layout.topDown);
    std::size_t wrong = 0;
    // The reader's rows run bottom-up, so row y from the top is row kHeight − 1 − y of its arrays.
    // Row 0 from the top is at 487 × 256.
    for (int y = 0; y < bmp_fixture::kHeight; ++y) {
        for (int x = 0; x < bmp_fixture::kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(bmp_fixture::kHeight - 1 - y) * 256 + x;
            const std::uint8_t index = picture.at(x, y);
            // Above 8 bits the reader gives a colour per pixel, not an index, so the expected
            // value is the table colour the fixture picture used there.
            if (layout.bits > 8) {
                wrong += read.colours[i] != colourOf(picture.table[index]);
            } else {
                wrong += read.indices[i] != index;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    if (layout.bits <= 8) {
        ASSERT_EQ(read.colourCount, picture.table.size());
        for (std::size_t e = 0; e < picture.table.size(); ++e) {
            // A 12-byte header has three-byte table entries with no reserved byte, so that byte
            // must read back as 0.
            const bool core = layout.infoSize == 12;
            for (std::size_t b = 0; b < 4; ++b) {
                EXPECT_EQ(read.colourTable[e * 4 + b], core && b == 3 ? 0 : picture.table[e][b])
                    << "entry " << e << " byte " << b;
            }
        }
    }
}

// One of three paths is taken: the bytes already in the Sheet layout, truecolour that needs
// --like, or an indexed picture rewritten in place.
TEST_P(EveryLayout, NormalizeMakesTheSheetWithEveryIndexKept) {
    const auto& [layout, colours] = GetParam();
    auto picture = bmp_fixture::makePicture(colours);
    const Bytes file = bmp_fixture::encode(picture, layout);
    const std::string path = m_folder.write("x.bmp", file);
    // The expected Sheet is built from the table as the reader sees it, so the zero reserved bytes
    // of the three-byte entries must be copied into it too.
    if (layout.infoSize == 12) {
        // OS/2 1.x entries have no reserved byte: the Sheet's are 0.
        for (auto& entry : picture.table) {
            entry[3] = 0;
        }
    }
    const Bytes sheet = bmp_fixture::expectedSheet(picture, sheetHeader());
    // The file counts as a Sheet only if it has exactly the Sheet's shape: 126006 bytes, a 40-byte
    // header, pixels at 1078, 8 bits, uncompressed and bottom-up. Then normalize must not rewrite
    // it.
    if (file.size() == 126006 && layout.infoSize == 40 && le32(file, 10) == 1078 &&
        layout.bits == 8 && layout.compression == 0 && !layout.topDown) {
        // The layout of a Sheet already: left byte for byte.
        EXPECT_EQ(cli({"normalize", path}).out, path + ": already a sheet, left as it is\n");
        EXPECT_EQ(fixture::readBytes(path), file);
        return;
    }
    // A truecolour picture has no indices. With the expected Sheet as --like, every pixel's colour
    // can be matched back to the index it was made from.
    if (layout.bits > 8) {
        // Truecolour: matched to the sheet of the same indices, which it becomes again.
        const std::string like = m_folder.write("like.bmp", sheet);
        const CliRun run = cli({"normalize", path, "--like", like});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(fixture::differingOffsets(fixture::readBytes(path), sheet).size(), 0u);
        return;
    }
    // Indexed layouts need no --like and must produce no warnings.
    const CliRun run = cli({"normalize", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Bytes after = fixture::readBytes(path);
    ASSERT_EQ(after.size(), sheet.size());
    const auto differing = fixture::differingOffsets(after, sheet);
    // The first differing offset is shown, or 0 when none differ, to locate a failure.
    EXPECT_EQ(differing.size(), 0u) << "first at " << (differing.empty() ? 0 : differing[0]);
    // Normalized once, it is a Sheet that a second run leaves alone.
    EXPECT_EQ(cli({"normalize", path}).out, path + ": already a sheet, left as it is\n");
}

// Layout names become the test names, so they must be unique and valid as test-name characters.
INSTANTIATE_TEST_SUITE_P(Bmp, EveryLayout, testing::ValuesIn(bmp_fixture::everyLayout()),
                         [](const testing::TestParamInfo<LayoutCase>& test) {
                             return test.param.layout.name;
                         });

// A file of `layout` over a picture of `colours` colours.
Bytes fileOf(const std::string& name, std::uint32_t infoSize, unsigned bits,
             std::uint32_t compression, int colours) {
    // Only these four fields are set. Every other layout field keeps its default.
    Layout layout;
    layout.name = name;
    layout.infoSize = infoSize;
    layout.bits = bits;
    layout.compression = compression;
    return bmp_fixture::encode(bmp_fixture::makePicture(colours), layout);
}

Bytes info8() {
    // The Sheet's own layout, 126006 bytes. Most refusals start from it and change one field.
    return fileOf("Info8", 40, 8, 0, 256);
}

// An RLE8 file whose compressed pixels are `stream`.
Bytes rle8(const Bytes& stream) {
    // The headers and colour table of a real RLE8 file are kept. Everything from the pixel offset
    // on is replaced by the given stream.
    Bytes file = fileOf("Rle8", 40, 8, 1, 256);
    file.resize(le32(file, 10));
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// Size must not exceed the input's length, or the range is invalid.
Bytes prefix(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes repeated(const Bytes& unit, std::size_t times, const Bytes& tail = {}) {
    // Builds an RLE stream of repeated escapes followed by a final tail.
    Bytes out;
    for (std::size_t i = 0; i < times; ++i) {
        out.insert(out.end(), unit.begin(), unit.end());
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// A file the reader must refuse and the text its error must contain. The bytes are built only when
// the test calls the function.
struct Refusal {
    std::string name;
    std::function<Bytes()> file;
    std::string reason;
    // Names the case in test output instead of printing its bytes.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// Each reason is matched as a substring of stderr, so a fragment is enough.
const Refusal kRefusals[] = {
    {"Empty", [] { return Bytes{}; }, "cut short: the file header"},
    {"NoSignature",
     [] {
         Bytes b = info8();
         b[0] = 'X';
         return b;
     },
     "no \"BM\" signature"},
    {"UnknownInfoHeader",
     [] {
         Bytes b = info8();
         // Offset 14 holds the info-header size. 44 is not one of the sizes accepted.
         fixture::setLe32(b, 14, 44);
         return b;
     },
     "an info header of 44 bytes"},
    {"HeaderCutShort", [] { return prefix(info8(), 30); }, "cut short: the info header"},
    {"Width255",
     [] {
         Bytes b = info8();
         // Offset 18 is the width, set one pixel short of 256.
         fixture::setLe32(b, 18, 255);
         return b;
     },
     "a 255 × 488 picture, not a 256 × 488 sheet"},
    {"Height487",
     [] {
         Bytes b = info8();
         // A negative height means top-down rows. The reason gives 487 without its sign.
         fixture::setLe32(b, 22, static_cast<std::uint32_t>(-487));
         return b;
     },
     "a 256 × 487 picture"},
    {"SixteenBits",
     [] {
         Bytes b = info8();
         // Offset 28 is the bit depth, a depth these reasons name as unread.
         fixture::setLe16(b, 28, 16);
         return b;
     },
     "16 bits per pixel"},
    {"Rle8On4Bits",
     [] {
         Bytes b = fileOf("Info4", 40, 4, 0, 16);
         // Offset 30 is the compression method. Method 1 (RLE8) is paired with 4-bit pixels here.
         fixture::setLe32(b, 30, 1);
         return b;
     },
     "compression method 1 on 4-bit pixels"},
    {"Bitfields24",
     [] {
         Bytes b = fileOf("True24", 40, 24, 0, 200);
         // Method 3 (bit fields) on 24-bit pixels is refused. The 32-bit case reads masks.
         fixture::setLe32(b, 30, 3);
         return b;
     },
     "compression method 3 on 24-bit pixels"},
    {"Jpeg",
     [] {
         Bytes b = info8();
         fixture::setLe32(b, 30, 4);
         return b;
     },
     "compression method 4, which cannot be read"},
    {"Os2Huffman",
     [] {
         // With a 64-byte header, method 3 is taken as OS/2's meaning, not bit fields.
         Bytes b = fileOf("Os2", 64, 8, 0, 256);
         fixture::setLe32(b, 30, 3);
         return b;
     },
     "compression method 3 of OS/2"},
    {"TopDownRle",
     [] {
         Bytes b = fileOf("Rle8", 40, 8, 1, 256);
         // The height is made negative, so the RLE rows claim to run top-down.
         fixture::setLe32(b, 22, static_cast<std::uint32_t>(-488));
         return b;
     },
     "compressed rows stored top-down"},
    {"TooManyColours",
     [] {
         Bytes b = fileOf("V4", 108, 8, 0, 256);
         // Offset 46 is the number of colours used. 300 is more than 8 bits can index.
         fixture::setLe32(b, 46, 300);
         return b;
     },
     "a colour table of 300 entries for 8-bit pixels"},
    {"SeventeenOn4Bits",
     [] {
         Bytes b = fileOf("Info4", 40, 4, 0, 16);
         // 17 entries, one more than 4 bits can index.
         fixture::setLe32(b, 46, 17);
         return b;
     },
     "a colour table of 17 entries for 4-bit pixels"},
    {"TableCutShort", [] { return prefix(info8(), 554); },
     "cut short: the colour table needs bytes up to 1078, the file has 554"},
    {"PixelsCutShort",
     [] {
         Bytes b = info8();
         // One byte short of 126006 leaves the last row incomplete.
         b.pop_back();
         return b;
     },
     "cut short: the pixel data needs bytes up to 126006, the file has 126005"},
    {"PixelsInsideTable",
     [] {
         Bytes b = info8();
         // 154 is 54 + 100, well before the table's end at 1078.
         fixture::setLe32(b, 10, 154);
         return b;
     },
     "pixels said to start at offset 154, inside the header or the colour table of 256"},
    {"PixelsPastTheEnd",
     [] {
         Bytes b = fileOf("Rle8", 40, 8, 1, 256);
         // Ten bytes beyond the file's end. Only the part of the message that does not depend on
         // the length is matched.
         fixture::setLe32(b, 10, static_cast<std::uint32_t>(b.size() + 10));
         return b;
     },
     ", past the end of the file's "},
    // A whole sheet whose offset says one byte too far: the pixels would fit where the table
    // ends, so the offset is named, not the file's length.
    {"PixelsOneByteTooFar",
     [] {
         Bytes b = info8();
         // 126006 − 1079 = 124927, one byte short of 256 × 488 = 124928. From 1078 the pixels
         // would fit exactly, which is why the message blames the offset.
         fixture::setLe32(b, 10, 1079);
         return b;
     },
     "pixels said to start at offset 1079, where the file's 126006 bytes leave 124927 of the "
     "124928 bytes they take; from offset 1078, right after the header and colour table, they "
     "would fit: the pixel-data offset in the header (bytes 10-13) is wrong"},
    {"TruecolourPixelsOneRowTooFar",
     [] {
         Bytes b = fileOf("True24", 40, 24, 0, 200);
         // A 24-bit row is 256 × 3 = 768 bytes, already a multiple of 4. The pixels take 768 × 488
         // = 374784 and the file is 54 + 374784 = 374838, so offset 822 leaves 374016, one row
         // short.
         fixture::setLe32(b, 10, 54 + 768);
         return b;
     },
     "pixels said to start at offset 822, where the file's 374838 bytes leave 374016 of the "
     "374784 bytes they take; from offset 54, right after the header and colour table, they "
     "would fit: the pixel-data offset in the header (bytes 10-13) is wrong"},
    {"TruecolourPixelsInsideHeader",
     [] {
         Bytes b = fileOf("True24", 40, 24, 0, 200);
         // 40 is inside the 54 bytes of headers, and a 24-bit file here has no table.
         fixture::setLe32(b, 10, 40);
         return b;
     },
     "pixels said to start at offset 40, inside the header"},
    {"IndexPastTable",
     [] {
         // A 16-entry table (64 bytes) is followed by 124928 pixels all set to index 3. The pixel
         // offset is set to 54 + 64 = 118.
         Bytes b = fileOf("Info8Used16", 40, 8, 0, 16);
         fixture::setLe32(b, 46, 16);
         b.resize(54 + 64);
         b.resize(54 + 64 + 124928, 3);
         // Row 487 from the bottom is the top row, so this pixel is x 9, y 0 from the top. Index
         // 200 is past the 16 entries.
         b[54 + 64 + 256 * 487 + 9] = 200;
         fixture::setLe32(b, 10, 54 + 64);
         return b;
     },
     "the pixel at x 9, y 0 (from the top) uses entry 200, past the colour table of 16 entries"},
    {"RleRunOverrunsRow",
     [] {
         // A run of 255 pixels, then a run of 2, makes 257 on a 256-pixel row. The overrun is at x
         // 255 of the first decoded row, the bottom one.
         return rle8({255, 5, 2, 5, 0, 1});
     },
     "a run that overruns row 487 (from the top) at x 255"},
    {"RleLiteralOverrunsRow",
     [] {
         // After 255 run pixels, a 3-byte literal (padded with a 0 to an even length) overruns the
         // bottom row.
         return rle8({255, 5, 0, 3, 1, 2, 3, 0, 0, 1});
     },
     "a run that overruns row 487"},
    {"RleDeltaPastTheRow",
     [] {
         // Two delta escapes of dx 200 and then 100 reach x 300, beyond the 256-pixel row.
         return rle8({0, 2, 200, 0, 0, 2, 100, 0, 0, 1});
     },
     "a delta escape that leaves the picture"},
    {"RleDeltaPastTheTop",
     [] {
         // Two delta escapes of dy 255 move 510 rows, beyond 488.
         return rle8({0, 2, 0, 255, 0, 2, 0, 255, 0, 1});
     },
     "a delta escape that leaves the picture"},
    {"RleEndOfLinePastTheTop",
     [] {
         // 489 end-of-line escapes move one row past the 488 the picture has.
         return rle8(repeated({0, 0}, 489, {0, 1}));
     },
     "an end of line past the picture's last row"},
    {"RleRunPastTheTop",
     [] {
         // 488 end-of-line escapes leave no row, so a 1-pixel run of index 7 has nowhere to go.
         return rle8(repeated({0, 0}, 488, {1, 7, 0, 1}));
     },
     "a run past the picture's last row"},
    // A few hundred bytes of escapes that move nowhere: read to their end, and refused there.
    {"RleEscapesWithoutEnd",
     [] {
         // 100 zero-distance deltas, 400 bytes that never advance. The reader must run to the
         // stream's end and not stop early.
         return rle8(repeated({0, 2, 0, 0}, 100));
     },
     "cut short: the compressed pixels end without their end-of-picture mark"},
    {"RleLiteralCutShort",
     [] {
         // A literal of 200 bytes with only 3 present.
         return rle8({0, 200, 1, 2, 3});
     },
     "cut short: a literal run needs bytes up to"},
    {"RleDeltaCutShort",
     [] {
         // A delta escape missing its dx and dy bytes.
         return rle8({0, 2});
     },
     "cut short: a delta escape"},
    {"MaskNotEightBits",
     [] {
         Bytes b = fileOf("Bitfields32", 40, 32, 3, 200);
         // The masks follow the 40-byte header at offset 54. 0x00FF00F0 has a gap in its set bits.
         fixture::setLe32(b, 54, 0x00FF00F0);
         return b;
     },
     "a red mask that is not eight bits in a row"},
    {"LongerThanAnyLayoutNeeds",
     [] {
         Bytes b = info8();
         // One byte over the read limit. The expected reason gives this length as 2097153.
         b.resize(sheet::kBmpReadLimit + 1);
         return b;
     },
     "2097153 bytes long, more than any such bitmap needs"},
};

class Refusals : public testing::TestWithParam<Refusal> {
protected:
    fixture::TempFolder m_folder;
};

// Each refused file is given in a batch with a readable one. The refusal must leave its file
// untouched and must not stop the other file.
TEST_P(Refusals, LeaveTheFileAsItWasAndNameIt) {
    const Bytes before = GetParam().file();
    const std::string path = m_folder.write("hero.bmp", before);
    const std::string good = m_folder.write("good.bmp", fileOf("V4", 108, 8, 0, 256));
    const CliRun run = cli({"normalize", path, good});
    EXPECT_EQ(run.status, 1);
    // Errors are prefixed with the program name and the file's path.
    EXPECT_NE(run.err.find("sheetpal-cli: " + path + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(fixture::readBytes(path), before);
    // The other file of the batch is rewritten all the same.
    EXPECT_EQ(run.out, good + ": 108-byte header, 256 colours -> sheet\n");
    // Only the two files remain in the folder, with nothing else left beside them.
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"good.bmp", "hero.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Bmp, Refusals, testing::ValuesIn(kRefusals), fixture::CaseName());

class Normalize : public testing::Test {
protected:
    fixture::TempFolder m_folder;
};

TEST_F(Normalize, ReportsWhatItChangedAndLeavesASheetByteForByte) {
    Layout layout;
    // A 124-byte header with RLE8 and 200 colours used: the report must name all three.
    layout.infoSize = 124;
    layout.compression = 1;
    layout.coloursUsed = 200;
    const std::string hero =
        m_folder.write("hero.bmp", bmp_fixture::encode(bmp_fixture::makePicture(200), layout));
    const std::string sheet = m_folder.write("sheet.bmp", fixture::makeSheet());
    // The Sheet's file id is taken before the run and compared after, along with its bytes.
    const auto id = fixture::fileIdOf(sheet);
    const CliRun run = cli({"normalize", hero, sheet});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(hero + ": 124-byte header, 200 colours, RLE8 -> sheet\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(sheet + ": already a sheet, left as it is\n"), std::string::npos);
    EXPECT_EQ(fixture::readBytes(sheet), fixture::makeSheet());
    EXPECT_EQ(fixture::fileIdOf(sheet), id);
}

TEST_F(Normalize, TruecolourWithoutLikeIsRefusedSayingHowToGiveIt) {
    const Bytes before = fileOf("True24", 40, 24, 0, 200);
    const std::string path = m_folder.write("rgb.bmp", before);
    const CliRun run = cli({"normalize", path});
    EXPECT_EQ(run.status, 1);
    // The message tells how to supply the missing sheet.
    EXPECT_NE(run.err.find(path + ": a 24-bit truecolour picture has no colour indices; give the "
                                  "sheet it was exported from with --like SHEET"),
              std::string::npos)
        << run.err;
    // The file is unchanged after the refusal.
    EXPECT_EQ(fixture::readBytes(path), before);
}

// A 24-bit picture of `like`'s colours at every place, the given places painted `colour`.
Bytes truecolourOf(const Bytes& like, const std::vector<std::pair<int, int>>& places,
                   std::uint32_t colour) {
    // The picture is rebuilt from like's table and pixels, so its colours are the ones a Sheet
    // made from like would show.
    bmp_fixture::Picture picture;
    picture.indices.resize(256 * 488);
    for (int e = 0; e < 256; ++e) {
        // Table entries keep like's blue, green, red order and have a 0 reserved byte.
        picture.table.push_back({like[54 + 4 * e], like[55 + 4 * e], like[56 + 4 * e], 0});
    }
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            // like's pixel rows run bottom-up. The picture's indices are top-down by y.
            picture.indices[static_cast<std::size_t>(y) * 256 + x] =
                like[1078 + static_cast<std::size_t>(487 - y) * 256 + x];
        }
    }
    // An entry past the table's use stands for the painted colour.
    picture.table.push_back({static_cast<std::uint8_t>(colour >> 16),
                             static_cast<std::uint8_t>(colour >> 8),
                             static_cast<std::uint8_t>(colour), 0});
    // Every other layout field keeps its default, and the painted bytes below rely on pixels at
    // 54.
    Layout layout;
    layout.bits = 24;
    Bytes file = bmp_fixture::encode(picture, layout);
    // Painted pixels are written straight into the file's pixel bytes. Each is 3 bytes stored
    // blue, green, red, and rows are bottom-up with no padding, since 768 is a multiple of 4.
    for (const auto& [x, y] : places) {
        const std::size_t at = 54 + (static_cast<std::size_t>(487 - y) * 256 + x) * 3;
        file[at] = static_cast<std::uint8_t>(colour >> 16);
        file[at + 1] = static_cast<std::uint8_t>(colour >> 8);
        file[at + 2] = static_cast<std::uint8_t>(colour);
    }
    return file;
}

TEST_F(Normalize, LikeTakesTheSameIndexThenTheSamePaletteThenTheWholeTable) {
    // Entries 5 (palette 1), 21 (palette 2) and 40 (palette 3) share one colour.
    Bytes like = fixture::makeSheet();
    // Bytes in table order, so this is red 0x33, green 0x22, blue 0x11.
    const std::uint8_t shared[] = {0x11, 0x22, 0x33};  // blue, green, red
    // With 16 entries per palette counted from 1, entry 5 is in palette 1, entry 21 in palette 2
    // and entry 40 in palette 3.
    for (const int e : {5, 21, 40}) {
        std::copy(shared, shared + 3, like.begin() + 54 + 4 * e);
    }
    // Maps x and y from the top to the pixel's byte offset in a bottom-up Sheet.
    const auto at = [](int x, int y) { return 1078 + static_cast<std::size_t>(487 - y) * 256 + x; };
    // 200 / 16 = 12, so index 200 is in palette 13 (entries 192-207), which holds no entry of the
    // shared colour.
    like[at(0, 0)] = 40;   // the same index has the colour
    like[at(1, 0)] = 17;   // palette 2: its first entry of the colour is 21
    like[at(2, 0)] = 200;  // palette 13 has none: entry 5, the first of the table
    const std::string likePath = m_folder.write("like.bmp", like);
    const std::uint32_t colour = 0x33 | 0x22 << 8 | 0x11 << 16;
    const std::string path =
        m_folder.write("rgb.bmp", truecolourOf(like, {{0, 0}, {1, 0}, {2, 0}}, colour));
    const CliRun run = cli({"normalize", path, "--like", likePath});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, path + ": 40-byte header, 24-bit truecolour, colours matched to " +
                           likePath + " -> sheet\n");
    // Only the two pixels whose index lacked the colour change. Index 40 stays.
    Bytes expected = like;
    expected[at(1, 0)] = 21;
    expected[at(2, 0)] = 5;
    const Bytes header = sheetHeader();
    // The rewritten file carries the fresh Sheet header, not the one like's bytes had.
    std::copy(header.begin(), header.end(), expected.begin());
    const Bytes after = fixture::readBytes(path);
    EXPECT_EQ(fixture::differingOffsets(after, expected), std::vector<std::size_t>{});
}

TEST_F(Normalize, ColoursNoEntryHoldsRefuseTheFileWithTheirCountAndTheFirst) {
    const Bytes like = fixture::makeSheet();
    const std::string likePath = m_folder.write("like.bmp", like);
    // Entry e of the fixture is (e, 7e, 13e): blue 1, green 2 and red 3 is no entry's colour.
    const std::uint32_t colour = 0x03 | 0x02 << 8 | 0x01 << 16;
    // The first pixel named is (7, 2): y 2 comes before y 300, and on y 2, x 7 comes before x 200.
    // The count is all three.
    const Bytes before = truecolourOf(like, {{40, 300}, {7, 2}, {200, 2}}, colour);
    const std::string path = m_folder.write("rgb.bmp", before);
    const CliRun run = cli({"normalize", path, "--like", likePath});
    EXPECT_EQ(run.status, 1);
    // The whole message is matched, including the command that lists unused entries.
    EXPECT_EQ(run.err, "sheetpal-cli: " + path + ": 3 pixels have a colour that no entry of " +
                           likePath +
                           " holds; the first, at x 7, y 2 from the top, is #030201. Paint those "
                           "pixels in colours that " +
                           likePath + " holds, or first put the new colours into entries of " +
                           likePath + " that no pixel uses (sheetpal-cli info --entries " +
                           likePath + " marks them with -)\n");
    EXPECT_EQ(fixture::readBytes(path), before);
}

// A sheet held only in memory, as the window had it before a save over it, is no file a command
// could read: the refusal names the entries no pixel uses itself, and offers no command.
TEST_F(Normalize, ColoursNoEntryHoldsOfASheetInMemoryNameItsUnusedEntries) {
    Bytes likeBytes = fixture::makeSheet();
    // Every pixel uses index 7 except one that uses 200, so the unused entries are 0-6, 8-199 and
    // 201-255.
    std::fill(likeBytes.begin() + 1078, likeBytes.end(), std::uint8_t{7});
    likeBytes[1078 + 5] = 200;
    // The name is used as given in the message, and there is no path to offer a command for.
    const sheet::LikeSheet like{"hero.bmp as Sheetpal had it", likeBytes};
    const std::uint32_t colour = 0x03 | 0x02 << 8 | 0x01 << 16;
    const Bytes file = truecolourOf(likeBytes, {{7, 2}}, colour);
    const sheet::BmpPicture picture = sheet::readBmp("hero.bmp", file.data(), file.size());
    Bytes out(126006);
    // buildSheet must throw SheetError. Returning normally fails the test.
    try {
        sheet::buildSheet("hero.bmp", picture, &like, out.data());
        FAIL() << "a colour no entry holds was matched";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "hero.bmp: 1 pixel has a colour that no entry of hero.bmp as Sheetpal had it "
                  "holds; the first, at x 7, y 2 from the top, is #030201. Paint those pixels in "
                  "colours that hero.bmp as Sheetpal had it holds, or first put the new colours "
                  "into entries of hero.bmp as Sheetpal had it that no pixel uses: entries 0-6, "
                  "8-199, 201-255");
    }
}

TEST_F(Normalize, LikeUndoesATableRebuiltInAnotherOrder) {
    // Another program's 126006-byte file: the same picture with its table in an order of its own.
    const Bytes like = fixture::makeSheet();
    Bytes scrambled = like;
    // 77 is odd, so multiplying by it modulo 256 is a permutation. For example, 0 moves to 13 and
    // 1 to 90.
    const auto moved = [](int e) { return (e * 77 + 13) % 256; };
    // Each table entry is moved to its new slot.
    for (int e = 0; e < 256; ++e) {
        std::copy(like.begin() + 54 + 4 * e, like.begin() + 58 + 4 * e,
                  scrambled.begin() + 54 + 4 * moved(e));
    }
    // Each pixel is relabelled to its entry's new slot, so every pixel keeps its colour.
    for (std::size_t i = 1078; i < like.size(); ++i) {
        scrambled[i] = static_cast<std::uint8_t>(moved(like[i]));
    }
    const std::string likePath = m_folder.write("like.bmp", like);
    const std::string path = m_folder.write("hero.bmp", scrambled);
    // Alone, it passes as a sheet.
    EXPECT_EQ(cli({"normalize", path}).out, path + ": already a sheet, left as it is\n");
    // With --like, the indices are matched back to like's order.
    const CliRun run = cli({"normalize", path, "--like", likePath});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = like;
    const Bytes header = sheetHeader();
    // The expected bytes are like's pixels and table under the fresh Sheet header.
    std::copy(header.begin(), header.end(), expected.begin());
    EXPECT_EQ(fixture::differingOffsets(fixture::readBytes(path), expected).size(), 0u);
    // Matched once more, nothing changes.
    EXPECT_EQ(cli({"normalize", path, "--like", likePath}).out,
              path + ": already a sheet, left as it is\n");
}

// A like that is not a Sheet must fail before any file is read or written, so stdout stays empty.
TEST_F(Normalize, ALikeThatIsNoSheetStopsTheCommandBeforeAnyFile) {
    const Bytes before = fileOf("True24", 40, 24, 0, 200);
    const std::string path = m_folder.write("rgb.bmp", before);
    const std::string like = m_folder.write("like.bmp", before);
    const CliRun run = cli({"normalize", path, "--like", like});
    EXPECT_EQ(run.status, 1);
    // rfind from position 0 checks that stderr starts with this text.
    EXPECT_EQ(run.err.rfind("sheetpal-cli: " + like + ": not a 256 × 488 8-bit sheet", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fixture::readBytes(path), before);
    // With no file given, the exit status is 2, not the 1 used for refusals.
    EXPECT_EQ(cli({"normalize"}).status, 2);
}

TEST_F(Normalize, InfoSaysWhatAFileIsAndWhetherNormalizeCanMakeItASheet) {
    Layout rle;
    rle.infoSize = 124;
    rle.compression = 1;
    rle.coloursUsed = 200;
    const std::string hero =
        m_folder.write("hero.bmp", bmp_fixture::encode(bmp_fixture::makePicture(200), rle));
    CliRun run = cli({"info", hero});
    // info exits 1 for a file that is not a Sheet, and says on stdout what normalize can do.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, hero +
                           ": not a sheet: 124-byte info header, 8 bits per pixel, RLE8, "
                           "200 colours, bottom-up rows\n"
                           "  normalize can make it a sheet, keeping every pixel\n");
    Layout os2;
    os2.infoSize = 12;
    os2.bits = 4;
    const std::string small =
        m_folder.write("os2.bmp", bmp_fixture::encode(bmp_fixture::makePicture(16), os2));
    EXPECT_EQ(cli({"info", small}).out,
              small +
                  ": not a sheet: 12-byte info header (OS/2 1.x), 4 bits per pixel, "
                  "uncompressed, 16 colours, bottom-up rows\n"
                  "  normalize can make it a sheet, keeping every pixel\n");
    const std::string rgb = m_folder.write("rgb.bmp", fileOf("True32", 40, 32, 0, 200));
    EXPECT_EQ(cli({"info", rgb}).out,
              rgb +
                  ": not a sheet: 40-byte info header, 32 bits per pixel, uncompressed, "
                  "truecolour, bottom-up rows\n"
                  "  normalize --like SHEET can make it a sheet, matching its colours to "
                  "SHEET's\n");
    // 5000 bytes of 1 have no "BM" signature. stdout gives the reader's reason, and stderr gives
    // the Sheet check's.
    const std::string junk = m_folder.write("junk.bmp", Bytes(5000, 1));
    run = cli({"info", junk});
    EXPECT_EQ(run.out, junk + ": not a sheet\n  normalize cannot make it one: " + junk +
                           ": cannot be read as a 256 × 488 bitmap: no \"BM\" signature\n");
    EXPECT_EQ(run.err, "sheetpal-cli: " + junk +
                           ": not a 256 × 488 8-bit sheet: 5000 bytes long, not 126006\n");
}

// An edit refuses a bitmap that is no sheet and names the command that makes it one, with the
// file's own name, quoted when a shell would split it; a file normalize cannot read gets no
// command, and info, which says what normalize can do on stdout, does not repeat it.
TEST_F(Normalize, AnEditOfAFileNormalizeCanFixNamesTheCommand) {
    Layout rle;
    rle.infoSize = 124;
    rle.compression = 1;
    const Bytes picture = bmp_fixture::encode(bmp_fixture::makePicture(200), rle);
    const std::string hero = m_folder.write("hero.bmp", picture);
    const std::string size = std::to_string(picture.size());
    const std::string spaced = m_folder.write("my hero.bmp", picture);
    const std::string rgb = m_folder.write("rgb.bmp", fileOf("True32", 40, 32, 0, 200));
    const std::string junk = m_folder.write("junk.bmp", Bytes(5000, 1));
#ifdef _WIN32
    const std::string quote = "\"";
#else
    const std::string quote = "'";
#endif
    // Each of the four files is refused in turn. The message for each depends on what normalize
    // could do with it.
    const CliRun run = cli({"palettes", "3", hero, spaced, rgb, junk});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "sheetpal-cli: " + hero + ": not a 256 × 488 8-bit sheet: " + size +
                  " bytes long, not 126006; sheetpal-cli normalize " + hero +
                  " rewrites it as one, keeping every pixel\n"
                  "sheetpal-cli: " +
                  spaced + ": not a 256 × 488 8-bit sheet: " + size +
                  " bytes long, not 126006; sheetpal-cli normalize " + quote + spaced + quote +
                  " rewrites it as one, keeping every pixel\n"
                  "sheetpal-cli: " +
                  rgb + ": not a 256 × 488 8-bit sheet: " +
                  std::to_string(fixture::readBytes(rgb).size()) +
                  " bytes long, not 126006; sheetpal-cli normalize --like SHEET " + rgb +
                  " rewrites it as one, matching its colours to those of SHEET, the sheet it was "
                  "saved from\n"
                  "sheetpal-cli: " +
                  junk + ": not a 256 × 488 8-bit sheet: 5000 bytes long, not 126006\n");
    // A refused edit leaves the file unchanged.
    EXPECT_EQ(fixture::readBytes(hero), picture);
    // info does not repeat the normalize command in its error, since its stdout already says it.
    EXPECT_EQ(cli({"info", hero}).err, "sheetpal-cli: " + hero + ": not a 256 × 488 8-bit sheet: " +
                                           size + " bytes long, not 126006\n");
}

}  // namespace

namespace {

// The sheets the real fixtures were made from (see fixtures/bmp/README.md): the sample sheet,
// its pixels on palette 1, and its pixels as index 1 where their colour is 8 or more, else 0.
Bytes originalOf(const std::string& name) {
    // Names containing "two" map each index to 1 when its low four bits are 8 or more, else 0.
    // Names containing "16_colours" keep only the low four bits. For example, 0x9C gives 1 and 12.
    Bytes sheet = sheet::makeSampleSheet();
    for (std::size_t i = 1078; i < sheet.size(); ++i) {
        if (name.find("two") != std::string::npos) {
            sheet[i] = (sheet[i] & 0x0F) >= 8 ? 1 : 0;
        } else if (name.find("16_colours") != std::string::npos) {
            sheet[i] = sheet[i] & 0x0F;
        }
    }
    return sheet;
}

std::uint32_t pixelColourOf(const Bytes& sheet, std::size_t i) {
    // Pixel i is counted in the Sheet's bottom-up order. Its colour is read through its table
    // entry.
    const std::size_t at = 54 + 4 * std::size_t{sheet[1078 + i]};
    return sheet[at + 2] | sheet[at + 1] << 8 | static_cast<std::uint32_t>(sheet[at]) << 16;
}

struct RealFixture {
    std::string name;
    // Whether the program kept the original's colour table and indices as they were.
    bool keepsTable;
    friend void PrintTo(const RealFixture& c, std::ostream* os) { *os << c.name; }
};

class RealFixtures : public testing::TestWithParam<RealFixture> {
protected:
    // The stored file is copied into the temporary folder, so normalize rewrites only the copy.
    std::string copy(const std::string& file) {
        return m_folder.write(file,
                              fixture::readBytes(std::string(SHEETPAL_BMP_FIXTURES) + "/" + file));
    }
    fixture::TempFolder m_folder;
};

TEST_P(RealFixtures, NormalizeKeepsTheColourOfEveryPixel) {
    const std::string path = copy(GetParam().name + ".bmp");
    const CliRun run = cli({"normalize", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes after = fixture::readBytes(path);
    const Bytes original = originalOf(GetParam().name);
    ASSERT_EQ(after.size(), original.size());
    // A file that kept the table must come back byte for byte.
    if (GetParam().keepsTable) {
        EXPECT_EQ(fixture::differingOffsets(after, original).size(), 0u);
    }
    std::size_t wrong = 0;
    // Every pixel's displayed colour must equal the original's, whatever its index.
    for (std::size_t i = 0; i < 256 * 488; ++i) {
        wrong += pixelColourOf(after, i) != pixelColourOf(original, i);
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, RealFixtures,
    testing::Values(RealFixture{"gimp_default_two", false}, RealFixture{"gimp_rle8", true},
                    RealFixture{"gimp_16_colours_rle4", false}, RealFixture{"im_default", true},
                    RealFixture{"im_bmp2_two", false}, RealFixture{"gm_default", true},
                    RealFixture{"netpbm_two", false}),
    fixture::CaseName());

class LikeRoundTrip : public RealFixtures {};

// A 24-bit export matched to the sample sheet must come back byte for byte, header included.
TEST_F(LikeRoundTrip, ImageMagicksTruecolourExportMatchedToTheSheetIsTheSheetAgain) {
    const std::string path = copy("im_truecolour24.bmp");
    const Bytes sample = sheet::makeSampleSheet();
    const std::string like = m_folder.write("sample.bmp", sample);
    const CliRun run = cli({"normalize", path, "--like", like});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fixture::readBytes(path), sample);
}

TEST_F(LikeRoundTrip, NetpbmsRebuiltTableMatchedToTheSheetIsTheSheetAgain) {
    const std::string path = copy("netpbm_two.bmp");
    // The two-colour sheet is the one the stored file was made from, and its table is rebuilt to
    // match.
    const Bytes two = originalOf("two");
    const std::string like = m_folder.write("two.bmp", two);
    const CliRun run = cli({"normalize", path, "--like", like});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fixture::readBytes(path), two);
}

}  // namespace
