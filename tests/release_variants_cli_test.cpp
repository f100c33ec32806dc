// sheetpal-cli variants, run in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using fixture::cli;
using fixture::CliRun;

void fillPalette(Bytes& bytes, int paletteIndex, int value) {
    for (int m = 0; m < 16; ++m) {
        fixture::setEntryColour(bytes, paletteIndex, m, value, value, value);
    }
}

// Palettes 1 and 3 white, 2 black, 9 white and 10 black, the rest all zero (not in use). The
// sprite area is on palette 1, colours 1 and 2; the old-layout portrait block on palette 1 too
// when `portraitOnPaletteOne`, else on palette 9.
Bytes sheetWithVariants(bool portraitOnPaletteOne) {
    Bytes bytes = fixture::makeUniformSheet(0x01);
    std::fill(bytes.begin() + 54, bytes.begin() + 1078, std::uint8_t{0});
    fillPalette(bytes, 0, 250);
    fillPalette(bytes, 1, 5);
    fillPalette(bytes, 2, 250);
    fillPalette(bytes, 8, 250);
    fillPalette(bytes, 9, 5);
    for (int column = 0; column < 256; ++column) {
        bytes[fixture::pixelOffset(400, column)] = 0x02;
    }
    for (int row = 200; row < 232; ++row) {
        for (int column = 80; column < 128; ++column) {
            bytes[fixture::pixelOffset(row, column)] = portraitOnPaletteOne ? 0x03 : 0x83;
        }
    }
    return bytes;
}

class VariantsCli : public testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        return m_folder.write(name, bytes);
    }
    fixture::TempFolder m_folder;
};

// A sheet whose portrait pixels are not on palette 1: every P file shows the same picture, which
// the report says once; S1 and S3 are the same under every vision. The file is not written.
TEST_F(VariantsCli, TextNamesTheAlikePairsAndTheSamePicture) {
    const Bytes bytes = sheetWithVariants(false);
    const std::string path = write("hero.bmp", bytes);
    const CliRun run = cli({"variants", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, path + ": _S variants in use: 1-3\n" + path + ": _P variants in use: 1-2\n" +
                           path +
                           ": no pixel of the portrait block is on palette 1: every _P file will "
                           "show the same picture\n" +
                           path + ": normal: S1 and S3 look alike (0.000)\n" + path +
                           ": protanopia: S1 and S3 look alike (0.000)\n" + path +
                           ": deuteranopia: S1 and S3 look alike (0.000)\n" + path +
                           ": tritanopia: S1 and S3 look alike (0.000)\n");
    EXPECT_EQ(fixture::readBytes(path), bytes);
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

// Grey 250 against grey 5: nothing looks alike, the closest pair is named, and the exit status is
// 0. Greys stay grey under every vision, and a grey's OKLab lightness is the cube root of its
// linear value: ((250/255 + 0.055) / 1.055)^2.4 = 0.955966 and 5/255/12.92 = 0.00151763, whose
// cube roots differ by 0.98512 - 0.11494 = 0.87018.
TEST_F(VariantsCli, NothingAlikeExitsZeroAndNamesTheClosestPair) {
    Bytes bytes = sheetWithVariants(true);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(fixture::entryAt(2, 0)), 64, 0);
    const std::string path = write("hero.bmp", bytes);
    const CliRun run = cli({"variants", "--vision", "deuteranopia", path});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, path + ": _S variants in use: 1-2\n" + path + ": _P variants in use: 1-2\n" +
                           path +
                           ": deuteranopia: no two _S variants look alike (closest: S1 and S2, "
                           "0.870)\n" +
                           path +
                           ": deuteranopia: no two _P variants look alike (closest: P1 and P2, "
                           "0.870)\n");
}

TEST_F(VariantsCli, JsonHasEveryPairOfEveryVisionAsked) {
    const std::string path = write("hero.bmp", sheetWithVariants(false));
    const CliRun run = cli({"variants", "--json", "--vision", "normal", path});
    EXPECT_EQ(run.status, 1);
    const std::string pair = "{\"kind\":\"";
    EXPECT_EQ(
        run.out,
        "{\"file\":\"" + fixture::jsonEscaped(path) +
            "\",\"sheet\":true,\"sprite_variants\":[1,2,3],\"portrait_variants\":[1,2],"
            "\"portrait_band_new_layout\":false,\"pairs\":[" +
            pair +
            "sprite\",\"a\":1,\"b\":2,\"vision\":\"normal\",\"severity\":0,\"distance\":0.8702,"
            "\"alike\":false}," +
            pair +
            "sprite\",\"a\":1,\"b\":3,\"vision\":\"normal\",\"severity\":0,\"distance\":0.0000,"
            "\"alike\":true}," +
            pair +
            "sprite\",\"a\":2,\"b\":3,\"vision\":\"normal\",\"severity\":0,\"distance\":0.8702,"
            "\"alike\":false}," +
            pair +
            "portrait\",\"a\":1,\"b\":2,\"vision\":\"normal\",\"severity\":0,\"distance\":0.0000,"
            "\"alike\":true}]}\n");

    const CliRun all = cli({"variants", "--json", path});
    for (const char* vision : {"normal", "protanopia", "deuteranopia", "tritanopia"}) {
        std::size_t count = 0;
        const std::string key = std::string("\"vision\":\"") + vision + "\"";
        for (std::size_t at = all.out.find(key); at != std::string::npos;
             at = all.out.find(key, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 4u) << vision;
    }
}

// Each file is reported on its own: one that is no sheet fails the run, the next is still read.
TEST_F(VariantsCli, AFileThatIsNoSheetFailsTheRunAndTheRestAreRead) {
    const std::string bad = write("notes.bmp", Bytes(100, 7));
    const std::string good = write("hero.bmp", sheetWithVariants(true));
    const CliRun text = cli({"variants", "--vision", "normal", bad, good});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err.rfind("sheetpal-cli: " + bad + ": not a 256", 0), 0u) << text.err;
    EXPECT_NE(text.out.find(good + ": normal: S1 and S3 look alike (0.000)\n"), std::string::npos)
        << text.out;

    const CliRun json = cli({"variants", "--json", bad});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(
        json.out.rfind(
            "{\"file\":\"" + fixture::jsonEscaped(bad) + "\",\"sheet\":false,\"problem\":\"", 0),
        0u)
        << json.out;
    EXPECT_EQ(cli({"variants", m_folder.file("missing.bmp")}).status, 1);
}

TEST_F(VariantsCli, SampleSheetNamesCostumesSixAndSevenUnderDeuteranopia) {
    const std::string path = m_folder.file("sample.bmp");
    ASSERT_EQ(cli({"sample", path}).status, 0);
    const std::string line = path + ": deuteranopia: S6 and S7 look alike (";
    const CliRun run = cli({"variants", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(path + ": normal: S6 and S7"), std::string::npos) << run.out;
    // Without the deficiency, or with a limit below their distance, they are told apart.
    EXPECT_EQ(cli({"variants", "--vision", "deuteranopia", "--severity", "0", path})
                  .out.find("S6 and S7 look alike"),
              std::string::npos);
    EXPECT_EQ(cli({"variants", "--min-distance", "0.001", path}).out.find("S6 and S7 look alike"),
              std::string::npos);
}

// After convert-new the portrait band is at rows 0-31, and the release's _P files, cut from
// rows 200-231, show the rows that moved there instead: the report says so, and fails the run.
TEST_F(VariantsCli, ANewLayoutSheetSaysThePFilesWillNotShowThePortrait) {
    const std::string note =
        ": the portrait band is in the new layout: the release cuts _P files from the old "
        "layout's place, so they will not show the portrait\n";
    const std::string path = m_folder.file("hero.bmp");
    ASSERT_EQ(cli({"sample", path}).status, 0);
    const CliRun old = cli({"variants", "--vision", "normal", path});
    EXPECT_EQ(old.out.find("new layout"), std::string::npos) << old.out;
    EXPECT_NE(cli({"variants", "--json", "--vision", "normal", path})
                  .out.find("\"portrait_band_new_layout\":false"),
              std::string::npos);

    ASSERT_EQ(cli({"convert-new", path}).status, 0);
    const CliRun run = cli({"variants", "--vision", "normal", path});
    EXPECT_EQ(run.status, 1);
    const std::string inUse = path + ": _P variants in use: 1-8\n";
    ASSERT_NE(run.out.find(inUse), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find(inUse) + inUse.size(), path.size() + note.size()),
              path + note)
        << run.out;
    const CliRun json = cli({"variants", "--json", "--vision", "normal", path});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"portrait_band_new_layout\":true"), std::string::npos) << json.out;

    // Back in the old layout, the note goes again.
    ASSERT_EQ(cli({"revert-old", path}).status, 0);
    EXPECT_EQ(cli({"variants", path}).out.find("new layout"), std::string::npos);
}

// Below a whole dichromacy the report names the anomaly and its severity, as the board does; a
// percentage is the same severity as its fraction; the JSON gives each pair its severity as the
// fraction --severity takes, 0 for normal vision.
TEST_F(VariantsCli, ASeverityBelowOneIsNamedAsTheAnomalyAndCarriedInTheJson) {
    const std::string path = write("hero.bmp", sheetWithVariants(true));
    const CliRun run = cli({"variants", "--vision", "deuteranopia", "--severity", "0.6", path});
    EXPECT_NE(run.out.find(path + ": deuteranomaly at 60 %: S1 and S3 look alike (0.000)\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("deuteranopia"), std::string::npos) << run.out;
    const CliRun percent = cli({"variants", "--vision", "deuteranopia", "--severity", "60%", path});
    EXPECT_EQ(percent.status, run.status) << percent.err;
    EXPECT_EQ(percent.out, run.out);
    const CliRun whole = cli({"variants", "--vision", "protanopia", path});
    EXPECT_NE(whole.out.find(path + ": protanopia: S1 and S3"), std::string::npos) << whole.out;

    const CliRun json = cli({"variants", "--json", "--severity", "87%", path});
    for (const char* vision : {"protanopia", "deuteranopia", "tritanopia"}) {
        const std::string key = std::string("\"vision\":\"") + vision + "\",\"severity\":0.87,";
        EXPECT_NE(json.out.find(key), std::string::npos) << vision << json.out;
    }
    EXPECT_NE(json.out.find("\"vision\":\"normal\",\"severity\":0,"), std::string::npos)
        << json.out;
}

// Every numeric option's refusal gives its range as a person writes it.
TEST_F(VariantsCli, OutOfRangeValuesAreRefusedWithTheRangeAsAPersonWritesIt) {
    const std::string path = write("hero.bmp", sheetWithVariants(true));
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    const Case cases[] = {
        {{"variants", "--min-distance", "-1", path}, "-1 is not a number of at least 0"},
        {{"variants", "--severity", "1.5", path}, "1.5 is not a severity from 0 to 1"},
        {{"variants", "--severity", "101%", path}, "101% is not a severity from 0 to 1"},
        {{"shift-palette", "1", "2", "--chroma", "-2", path}, "-2 is not a number of at least 0"},
        {{"shift-palette", "1", "2", "--hue", "400", path}, "400 is not a number from -360 to 360"},
        {{"shift-palette", "1", "17", path}, "17 is not a whole number from 1 to 16"},
        {{"copy-palette", "0", "2", path}, "0 is not a whole number from 1 to 16"},
        {{"palettes", "9", path}, "9 is not a whole number from 1 to 8"},
        {{"ramp", "1", "0", "16", path}, "16 is not a whole number from 0 to 15"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("000000"), std::string::npos) << run.err;
    }
}

TEST_F(VariantsCli, UsageErrorsExit2) {
    const std::string path = write("hero.bmp", sheetWithVariants(true));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"variants"},
                                                 {"variants", "--vision", "purple", path},
                                                 {"variants", "--vision", "Deuteranopia", path},
                                                 {"variants", "--severity", "1.5", path},
                                                 {"variants", "--severity", "-0.1", path},
                                                 {"variants", "--min-distance", "-1", path},
                                                 {"variants", "--min-distance", "x", path}}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args.back() << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
