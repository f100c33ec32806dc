/*
 * Drives the command-line spread subcommand through fixture::cli on sheets written into a
 * temporary folder, and checks its exit status, its text and JSON reports and the bytes left on
 * disk. Each test writes its own sheet, runs one command line and then compares the file with what
 * it wrote: unchanged after a dry run, a usage error or a refusal, and otherwise changed only in
 * palettes 2-8. The byte offsets take palette p (counted from 1) to start at 54 + (p - 1) * 64 and
 * to span 64 bytes, which is how the test that copies palette 1 onto palette 5 reads the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/sample_sheet.h"
#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"
#include "tests/spread_fixture.h"

namespace {

using fixture::Bytes;
using fixture::cli;
using fixture::CliRun;

// Each test of the fixture gets its own temporary folder, so the paths of different tests never
// meet.
class SpreadCli : public testing::Test {
protected:
    fixture::TempFolder m_folder;
};

// On the sample, lightness kept: the figures per vision before and after, no pair left alike
// under any vision (checked here from the published matrices), and the file written.
TEST_F(SpreadCli, WritesTheSampleWithNoPairAlike) {
    const std::string path = m_folder.write("sample.bmp", sheet::makeSampleSheet());
    const CliRun run = cli({"spread", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // With no options the report names costumes 2-8 from palette 1, colours 1-14 as one ramp,
    // lightness keep and seed 1.
    EXPECT_NE(run.out.find(path + ": costumes 2-8 spread from palette 1 (ramps [1,2,3,4,5,6,7,8,"
                                  "9,10,11,12,13,14], lightness keep, seed 1)\n"),
              std::string::npos)
        << run.out;
    for (const char* vision : {"normal", "protanopia", "deuteranopia", "tritanopia"}) {
        EXPECT_NE(run.out.find(path + ": " + vision + ": closest "), std::string::npos) << vision;
    }
    EXPECT_NE(run.out.find(path + ": no two costumes look alike under any vision\n"),
              std::string::npos);
    EXPECT_NE(run.out.find(path + ": written\n"), std::string::npos);
    const Bytes written = fixture::readBytes(path);
    // Indices 0-7 are palettes 1-8; the smallest weighted distance over every pair and the four
    // visions must reach 0.04.
    EXPECT_GE(spread_fixture::smallestDistance(written, {0, 1, 2, 3, 4, 5, 6, 7}), 0.04);
    // Palettes 9-16 and the pixels are as they were.
    const Bytes sample = sheet::makeSampleSheet();
    // Everything from offset 54 + 8 * 64, the start of palette 9, to the end of the file, the
    // pixels included, must match the sample.
    EXPECT_TRUE(
        std::equal(written.begin() + 54 + 8 * 64, written.end(), sample.begin() + 54 + 8 * 64));
}

TEST_F(SpreadCli, DryRunWritesNothingAndJsonGivesEveryPalette) {
    const Bytes sample = sheet::makeSampleSheet();
    const std::string path = m_folder.write("sample.bmp", sample);
    // Only palettes 2 and 4 are filled, with seed 3; --dry-run leaves the file as it was, which
    // the next checks confirm.
    const CliRun run = cli({"spread", "--dry-run", "--json", "--into", "2,4", "--seed", "3", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fixture::readBytes(path), sample);
    const std::string& j = run.out;
    // rfind at position 0 checks that the JSON starts with these fields in this order; the path is
    // escaped the way the JSON writes it.
    EXPECT_EQ(j.rfind("{\"file\":\"" + fixture::jsonEscaped(path) +
                          "\",\"kind\":\"sprite\",\"from\":1,\"into\":[2,4],"
                          "\"kept_colours\":[0],",
                      0),
              0u)
        << j;
    EXPECT_NE(j.find("\"lightness\":\"keep\",\"seed\":3,\"before\":{\"normal\":{\"distance\":"),
              std::string::npos);
    EXPECT_NE(j.find("\"after\":{"), std::string::npos);
    EXPECT_NE(j.find("\"palettes\":{\"2\":[\"#"), std::string::npos);
    EXPECT_NE(j.find(",\"4\":[\"#"), std::string::npos);
    // Palette 3 is not in --into, so the palettes object must have no key for it.
    EXPECT_EQ(j.find("\"3\":["), std::string::npos);
    EXPECT_NE(j.find("\"written\":false}\n"), std::string::npos);
    // The whole report is a single line ending in a newline.
    EXPECT_EQ(std::count(j.begin(), j.end(), '\n'), 1);
}

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string says;
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

class SpreadUsage : public testing::TestWithParam<UsageCase> {};

// Each case's options go between "spread" and the path, so only the options differ from case to
// case.
TEST_P(SpreadUsage, ExitsTwoNamingTheBadValue) {
    fixture::TempFolder folder;
    const Bytes sample = sheet::makeSampleSheet();
    const std::string path = folder.write("s.bmp", sample);
    std::vector<std::string> args = {"spread"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    args.push_back(path);
    const CliRun run = cli(args);
    // Usage errors exit 2 and leave the sheet unchanged; the error only has to contain the case's
    // text, as in "1-8" naming palette 1, the base.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(fixture::readBytes(path), sample);
}

INSTANTIATE_TEST_SUITE_P(
    Spread, SpreadUsage,
    testing::Values(UsageCase{"BaseInInto", {"--into", "1-8"}, "filled palette 1 is the base"},
                    UsageCase{"ColourOutside", {"--keep", "0,16"}, "kept colour 16"},
                    UsageCase{"PaletteOutside", {"--keep-costumes", "17"}, "kept palette 17"},
                    UsageCase{"RampsOverlap", {"--ramps", "1-3,3-5"}, "colour 3 is in two ramps"},
                    UsageCase{"UnknownLightness", {"--lightness", "dim"}, "'dim'"},
                    UsageCase{"BadList", {"--into", "2-x"}, "'2-x'"}),
    fixture::CaseName());

// A sheet with no pixel on palette 1 is refused, untouched, with the reason; the next is done.
TEST_F(SpreadCli, RefusesASheetWithNoPixelOnTheBase) {
    // The uniform sheet has no pixel on palette 1, as the expected message says; exit status 1 is
    // expected and yet b is still written, so one refused file does not stop the files after it.
    const Bytes off = fixture::makeUniformSheet(0x35);
    const std::string a = m_folder.write("a.bmp", off);
    const std::string b = m_folder.write("b.bmp", sheet::makeSampleSheet());
    const CliRun run = cli({"spread", a, b});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("sheetpal-cli: " + a +
                           ": no pixel is on palette 1: every costume shows the same picture"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fixture::readBytes(a), off);
    EXPECT_NE(run.out.find(b + ": written\n"), std::string::npos);
}

// A kept costume equal to the base holds the figure at 0; the spread still fills the others.
TEST_F(SpreadCli, SaysWhichKeptCostumeEqualsTheBase) {
    Bytes sample = sheet::makeSampleSheet();
    // Copies palette 1 (offset 54) onto palette 5 (offset 54 + 4 * 64), so kept costume 5 equals
    // the base.
    std::copy_n(sample.begin() + 54, 64, sample.begin() + 54 + 4 * 64);
    const std::string path = m_folder.write("s.bmp", sample);
    const CliRun run = cli({"spread", "--keep-costumes", "5", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(path + ": kept costume 5 equals palette 1: their distance stays 0\n"),
              std::string::npos)
        << run.out;
    // The pair's distance is printed with three decimals.
    EXPECT_NE(run.out.find("1 and 5 still look alike (0.000)"), std::string::npos);
    const Bytes written = fixture::readBytes(path);
    // Palette 5 is kept, so its 64 bytes must come out as they went in.
    EXPECT_TRUE(std::equal(written.begin() + 54 + 4 * 64, written.begin() + 54 + 5 * 64,
                           sample.begin() + 54 + 4 * 64));
    // Index 4 (palette 5) is left out because its distance to index 0 stays 0.
    EXPECT_GE(spread_fixture::smallestDistance(written, {0, 1, 2, 3, 5, 6, 7}), 0.04);
}

}  // namespace
