// `info --entries` and `info --json`: the text rows and the JSON objects, parsed here and
// checked against a plain count of the pixels.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Just enough JSON for the objects `info --json` prints: objects, arrays, strings with their
// escapes, whole numbers and true or false.
struct Json {
    // Kind starts as Number, and parse() sets it for every other case, so a value read from digits
    // keeps Number with `number` built up from 0.
    enum class Kind { Object, Array, String, Number, Boolean } kind = Kind::Number;
    // keys and items are parallel for an object, keys[i] naming items[i]; for an array keys stays
    // empty and only items is filled.
    std::vector<std::string> keys;
    std::vector<Json> items;  // the values of an object's keys, or an array's items
    std::string text;
    std::uint64_t number = 0;
    bool boolean = false;

    // Searches keys in the order they were read, so with a repeated key the first one wins. A
    // missing key throws runtime_error naming it, so the test fails with that name rather than
    // reading past the vector.
    const Json& at(const std::string& key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return items[i];
            }
        }
        throw std::runtime_error("no key " + key);
    }
    // The same search without throwing, used where a key must be absent, such as "problem" on a
    // good sheet or "pixels_per_entry" on a refused file.
    bool has(const std::string& key) const {
        for (const std::string& k : keys) {
            if (k == key) {
                return true;
            }
        }
        return false;
    }
    // Takes `number` from each item whatever its kind, so a string or boolean item gives 0; on an
    // object the values come out in key order.
    std::vector<std::uint64_t> numbers() const {
        std::vector<std::uint64_t> values;
        for (const Json& item : items) {
            values.push_back(item.number);
        }
        return values;
    }
};

// A recursive-descent reader over one string with a single cursor, m_at. Each helper skips white
// space before it looks, and every error throws runtime_error with the offset reached.
class JsonReader {
public:
    explicit JsonReader(std::string text) : m_text(std::move(text)) {}

    // Reads one value and then allows only white space, so two objects on one line or anything
    // after the closing brace makes the line fail.
    Json document() {
        Json value = parse();
        skipSpace();
        if (m_at != m_text.size()) {
            fail("text after the value");
        }
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at " + std::to_string(m_at));
    }
    void skipSpace() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            ++m_at;
        }
    }
    // expect() throws when the next non-space character differs; take() only reports it, which
    // lets the loops in parse() test for an optional ',' or closing bracket.
    void expect(char c) {
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != c) {
            fail(std::string("expected ") + c);
        }
        ++m_at;
    }
    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
            }
            if (c == '\\') {
                // at() throws out_of_range when a backslash is the last character, rather than
                // reading past the text.
                const char e = m_text.at(m_at++);
                if (e == 'u') {
                    c = static_cast<char>(std::stoi(m_text.substr(m_at, 4), nullptr, 16));
                    m_at += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    c = e;
                } else {
                    fail("unknown escape");
                }
            }
            out += c;
        }
        expect('"');
        return out;
    }
    // The first non-space character chooses the kind. Objects and arrays take an empty '{}' or
    // '[]' at once; otherwise they read members while a ',' follows and then need the closer, so a
    // trailing comma fails because string() or parse() meets the closer instead of a value.
    Json parse() {
        skipSpace();
        Json value;
        if (m_at >= m_text.size()) {
            fail("end of text");
        }
        const char c = m_text[m_at];
        if (c == '{') {
            value.kind = Json::Kind::Object;
            ++m_at;
            if (!take('}')) {
                do {
                    value.keys.push_back(string());
                    expect(':');
                    value.items.push_back(parse());
                } while (take(','));
                expect('}');
            }
        } else if (c == '[') {
            value.kind = Json::Kind::Array;
            ++m_at;
            if (!take(']')) {
                do {
                    value.items.push_back(parse());
                } while (take(','));
                expect(']');
            }
        } else if (c == '"') {
            value.kind = Json::Kind::String;
            value.text = string();
        } else if (m_text.compare(m_at, 4, "true") == 0 || m_text.compare(m_at, 5, "false") == 0) {
            value.kind = Json::Kind::Boolean;
            value.boolean = c == 't';
            m_at += value.boolean ? 4 : 5;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
                value.number = value.number * 10 + static_cast<std::uint64_t>(m_text[m_at++] - '0');
            }
        } else {
            fail("unexpected character");
        }
        return value;
    }

    std::string m_text;
    std::size_t m_at = 0;
};

using fixture::cli;
using fixture::CliRun;

// Splits on newlines with getline, so text ending in '\n' gives no empty last line: "a\nb\n" gives
// two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Palette numbers (1-16) with a pixel counted in `counts`.
std::vector<std::uint64_t> palettesWithPixels(const std::array<std::uint32_t, 256>& counts) {
    std::vector<std::uint64_t> palettes;
    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < 16; ++c) {
            if (counts[16 * p + c] > 0) {
                palettes.push_back(static_cast<std::uint64_t>(p + 1));
                break;
            }
        }
    }
    return palettes;
}

// Widens the counts to uint64_t so they compare directly with Json::numbers().
std::vector<std::uint64_t> asNumbers(const std::array<std::uint32_t, 256>& counts) {
    return {counts.begin(), counts.end()};
}

// A sheet with every palette's entries used differently: palettes 5-16 hold only 0 and 255
// (not in use), the sprites mostly one entry with one pixel of each entry of palette 2 and
// none of entry 0x17, the old block on 11 and the new block partly on 16.
Bytes mixedSheet() {
    // The palette starts at byte 54 with four bytes per entry, so one palette of 16 entries takes
    // 64 bytes, and bytes 54+256 up to 54+1024 are palettes 5-16.
    Bytes bytes = fixture::makeSheetWithOldBlock();
    for (std::size_t i = 54 + 64 * 4; i < 54 + 64 * 16; ++i) {
        bytes[i] = i % 2 == 0 ? 0 : 255;
    }
    for (int c = 0; c < 16; ++c) {
        // Stored row 300 starts at byte 1078 + 256 * 300; columns 0, 7, ..., 105 get entries 0x10
        // to 0x1F, palette 2.
        bytes[1078 + 256 * 300 + 7 * c] = static_cast<std::uint8_t>(0x10 + c);
    }
    for (int k = 0; k < 100; ++k) {
        // Stored rows 0-2, columns 80-127: k from 0 to 99 fills rows 0 and 1 whole (96 pixels) and
        // 4 pixels of row 2 with 0xF3, palette 16.
        bytes[1078 + 256 * (k / 48) + 80 + k % 48] = 0xF3;
    }
    return bytes;
}

// Gives each test a fresh temporary folder for the files it writes.
class InfoUsage : public testing::Test {
protected:
    fixture::TempFolder m_folder;
};

TEST_F(InfoUsage, JsonObjectsParseAndMatchAPlainCount) {
    const Bytes sheet = mixedSheet();
#ifdef _WIN32
    // The name of the sheet file depends on the platform: on Windows it carries UTF-8 bytes
    // outside ASCII, elsewhere quotes and a backslash that the object has to escape.
    const std::string name = "h\xc3\xa9ros.bmp";
#else
    // Quotes and a backslash, escaped in the object.
    const std::string name = "hero \"one\"\\.bmp";
#endif
    const std::string path = m_folder.write(name, sheet);
    // 60000 zero bytes is not the 126006 bytes of a sheet (54 header, 1024 palette and 256 × 488
    // pixel bytes), which the problem text names.
    const std::string other = m_folder.write("notes.bmp", Bytes(60000, 0));
    const CliRun run = cli({"info", "--json", path, other});
    // One refused file makes the status 1, yet both objects are still printed, one per line on
    // stdout, and stderr stays empty.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> objects = lines(run.out);
    ASSERT_EQ(objects.size(), 2u) << run.out;

    const Json first = JsonReader(objects[0]).document();
    const fixture::PlainCounts plain = fixture::plainEntryCounts(sheet);
    // The sprite area is the whole sheet minus both portrait blocks, entry by entry.
    std::array<std::uint32_t, 256> sprites{};
    for (int e = 0; e < 256; ++e) {
        sprites[e] = plain.sheet[e] - plain.oldBlock[e] - plain.newBlock[e];
    }
    EXPECT_EQ(first.at("file").text, path);
    EXPECT_TRUE(first.at("sheet").boolean);
    EXPECT_FALSE(first.has("problem"));
    // The alternating 0 and 255 written into palettes 5-16 leaves only palettes 1-4 counted as in
    // use.
    EXPECT_EQ(first.at("palettes_in_use").numbers(), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(first.at("sprite_area_palettes").numbers(), palettesWithPixels(sprites));
    // Checked twice: against the plain count above and against the literal list the sheet was
    // built for.
    EXPECT_EQ(first.at("sprite_area_palettes").numbers(), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(first.at("old_portrait_block_palettes").numbers(), (std::vector<std::uint64_t>{11}));
    EXPECT_EQ(first.at("new_portrait_block_palettes").numbers(),
              (std::vector<std::uint64_t>{3, 16}));
    EXPECT_EQ(first.at("pixels_per_entry").numbers(), asNumbers(plain.sheet));
    EXPECT_EQ(first.at("old_portrait_block_pixels_per_entry").numbers(), asNumbers(plain.oldBlock));
    EXPECT_EQ(first.at("new_portrait_block_pixels_per_entry").numbers(), asNumbers(plain.newBlock));

    const Json second = JsonReader(objects[1]).document();
    EXPECT_EQ(second.at("file").text, other);
    EXPECT_FALSE(second.at("sheet").boolean);
    EXPECT_EQ(second.at("problem").text, "60000 bytes long, not 126006");
    EXPECT_FALSE(second.has("pixels_per_entry"));
    // info only reads: the sheet file keeps every byte.
    EXPECT_EQ(fixture::readBytes(path), sheet);
}

// A path that does not exist gives status 1, nothing on stdout, and an error on stderr that names
// the path.
TEST_F(InfoUsage, JsonOfAFileThatCannotBeReadIsAnErrorOnStderr) {
    const std::string missing = m_folder.file("missing.bmp");
    const CliRun run = cli({"info", "--json", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
}

TEST_F(InfoUsage, EntriesGiveEachPaletteItsSixteenCountsInAlignedColumns) {
    const Bytes sheet = mixedSheet();
    const std::string path = m_folder.write("hero.bmp", sheet);
    const CliRun run = cli({"info", "--entries", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> text = lines(run.out);
    // The five lines of plain `info`, the heading, the colour numbers and sixteen rows.
    ASSERT_EQ(text.size(), 5u + 2u + 16u) << run.out;
    EXPECT_EQ(text[5], "  pixels per entry (-: no pixel uses it):");
    const fixture::PlainCounts plain = fixture::plainEntryCounts(sheet);
    // The heading of colour numbers sets the width; every palette row must be exactly as long.
    const std::size_t width = text[6].size();
    for (int p = 0; p < 16; ++p) {
        const std::string& row = text[7 + static_cast<std::size_t>(p)];
        EXPECT_EQ(row.size(), width) << row;
        std::istringstream cells(row);
        std::string word, number;
        // ">>" splits on white space, so the label arrives as the two words "palette" and "N:".
        cells >> word >> number;
        EXPECT_EQ(word + " " + number, "palette " + std::to_string(p + 1) + ":");
        for (int c = 0; c < 16; ++c) {
            std::string cell;
            cells >> cell;
            const std::uint32_t n = plain.sheet[16 * p + c];
            // An unused entry shows "-" in place of 0.
            EXPECT_EQ(cell, n == 0 ? "-" : std::to_string(n))
                << "palette " << p + 1 << " colour " << c;
        }
    }
    // Every column's cells end where its colour number does.
    const std::string& heading = text[6];
    // A column ends where the heading has a non-space character followed by a space or the line's
    // end. At each such place every row must also have a character followed by a space or the end,
    // so the counts are right-aligned under their colour numbers.
    for (std::size_t at = 0; at < width; ++at) {
        const bool columnEnd = heading[at] != ' ' && (at + 1 == width || heading[at + 1] == ' ');
        for (int p = 0; columnEnd && p < 16; ++p) {
            const std::string& row = text[7 + static_cast<std::size_t>(p)];
            EXPECT_NE(row[at], ' ') << row;
            EXPECT_TRUE(at + 1 == width || row[at + 1] == ' ') << row;
        }
    }
}

}  // namespace
