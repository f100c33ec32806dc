#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/palette_variants.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/oklab_oracle.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Expectations below use the layout's numbers directly, not the code's constants.
constexpr std::size_t kTable = 54;

using fixture::entryAt;

struct Colour {
    int red, green, blue;
    friend bool operator==(const Colour&, const Colour&) = default;
    friend void PrintTo(const Colour& c, std::ostream* os) {
        *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
    }
};

Colour colourIn(const Bytes& bytes, int palette, int m) {
    const std::size_t at = entryAt(palette, m);
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
}

void setColourIn(Bytes& bytes, int palette, int m, Colour c) {
    const std::size_t at = entryAt(palette, m);
    bytes[at] = static_cast<std::uint8_t>(c.blue);
    bytes[at + 1] = static_cast<std::uint8_t>(c.green);
    bytes[at + 2] = static_cast<std::uint8_t>(c.red);
}

// --- The suites' own OKLab -------------------------------------------------------------------

using oklab_oracle::Lab;
using oklab_oracle::linearOf;

Lab labOf(Colour c) {
    return oklab_oracle::labOf8(c.red, c.green, c.blue);
}

bool insideSrgb(Lab c) {
    const auto rgb = linearOf(c);
    return std::all_of(rgb.begin(), rgb.end(), [](double v) { return v >= 0 && v <= 1; });
}

int byteOf(double linear) {
    const double e =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(255 * e));
}

// Only for colours inside sRGB: the tests choose their cases so that no mapping is needed.
Colour colourOf(Lab c) {
    const auto rgb = linearOf(c);
    return {byteOf(rgb[0]), byteOf(rgb[1]), byteOf(rgb[2])};
}

Lab shifted(Lab c, double hueDegrees, double chromaScale, double lightnessDelta) {
    const double pi = std::acos(-1.0);
    const double chroma = std::hypot(c.a, c.b) * chromaScale;
    const double hue = std::atan2(c.b, c.a) + hueDegrees * pi / 180;
    return {c.l + lightnessDelta, chroma * std::cos(hue), chroma * std::sin(hue)};
}

double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// --- The edits on a sheet file -------------------------------------------------------------------

class PaletteVariants : public testing::Test {
protected:
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_path, bytes);
        m_state.SheetPath = m_path;
        // Each edit ends with one reload of the view: the file before it and after it are a step.
        m_lastOnDisk = bytes;
        m_state.ReloadSheetView = [this] {
            ++m_reloads;
            m_steps.push_back({m_lastOnDisk, onDisk()});
            m_lastOnDisk = onDisk();
        };
    }
    Bytes onDisk() const { return fixture::readBytes(m_path); }

    // Exactly one undo step from `before` to what is now on disk, and one reload.
    void expectOneStep(const Bytes& before) {
        ASSERT_EQ(m_steps.size(), 1u);
        EXPECT_EQ(m_steps[0].first, before);
        EXPECT_EQ(m_steps[0].second, onDisk());
        EXPECT_EQ(m_reloads, 1);
    }

    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    sheet::WorkingState m_state;
    std::vector<std::pair<Bytes, Bytes>> m_steps;
    Bytes m_lastOnDisk;
    int m_reloads = 0;
};

TEST_F(PaletteVariants, SwapExchangesAllSixtyFourBytesOfEachPalette) {
    const Bytes before = fixture::makeSheet();
    load(before);
    sheet::SwapPalettes(m_state, sheet::PaletteIndex::fromIndex(2),
                        sheet::PaletteIndex::fromIndex(9));

    // makeSheet's entry e holds blue e, green 7e, red 13e, reserved e ^ 0x5A (mod 256): the
    // reserved bytes travel with their colours, so the two palettes simply change places.
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        for (const auto& [p, e] : {std::pair{2, 144 + m}, std::pair{9, 32 + m}}) {
            const std::size_t at = entryAt(p, m);
            expected[at] = static_cast<std::uint8_t>(e);
            expected[at + 1] = static_cast<std::uint8_t>(7 * e);
            expected[at + 2] = static_cast<std::uint8_t>(13 * e);
            expected[at + 3] = static_cast<std::uint8_t>(e ^ 0x5A);
        }
    }
    EXPECT_EQ(onDisk(), expected);
    expectOneStep(before);
}

TEST_F(PaletteVariants, SwapOfAPaletteWithItselfChangesNothing) {
    const Bytes before = fixture::makeSheet();
    load(before);
    sheet::SwapPalettes(m_state, sheet::PaletteIndex::fromIndex(4),
                        sheet::PaletteIndex::fromIndex(4));
    EXPECT_EQ(onDisk(), before);
    expectOneStep(before);
}

TEST_F(PaletteVariants, RampFromBlackToWhiteGivesEvenLightnessSteps) {
    Bytes before = fixture::makeSheet();
    setColourIn(before, 5, 2, {0, 0, 0});
    setColourIn(before, 5, 6, {255, 255, 255});
    load(before);
    // Given high to low: the order of the two ends does not matter.
    sheet::RampPalette(m_state, sheet::PaletteIndex::fromIndex(5), 6, 2);

    // A grey of OKLab lightness L has linear value L^3, so entry 2 + k gets the sRGB encoding of
    // (k/4)^3: 255 * (1.055 * (k/4)^(3/2.4) - 0.055) = 33.53, 99.09 and 173.74.
    Bytes expected = before;
    setColourIn(expected, 5, 3, {34, 34, 34});
    setColourIn(expected, 5, 4, {99, 99, 99});
    setColourIn(expected, 5, 5, {174, 174, 174});
    EXPECT_EQ(onDisk(), expected);
    expectOneStep(before);
}

TEST_F(PaletteVariants, RampBetweenTwoColoursIsEvenInOklab) {
    const Colour first{200, 60, 40};
    const Colour last{40, 90, 200};
    Bytes before = fixture::makeSheet();
    setColourIn(before, 3, 1, first);
    setColourIn(before, 3, 14, last);
    load(before);
    sheet::RampPalette(m_state, sheet::PaletteIndex::fromIndex(3), 1, 14);

    Bytes expected = before;
    const Lab a = labOf(first);
    const Lab b = labOf(last);
    for (int m = 2; m < 14; ++m) {
        const double t = (m - 1) / 13.0;
        const Lab step{a.l + t * (b.l - a.l), a.a + t * (b.a - a.a), a.b + t * (b.b - a.b)};
        ASSERT_TRUE(insideSrgb(step)) << "entry " << m << " must need no mapping";
        setColourIn(expected, 3, m, colourOf(step));
    }
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(colourIn(onDisk(), 3, 0), colourIn(before, 3, 0));
    EXPECT_EQ(colourIn(onDisk(), 3, 15), colourIn(before, 3, 15));
}

TEST_F(PaletteVariants, RampOfNeighboursChangesNothing) {
    const Bytes before = fixture::makeSheet();
    load(before);
    sheet::RampPalette(m_state, sheet::PaletteIndex::fromIndex(0), 7, 8);
    EXPECT_EQ(onDisk(), before);
}

// Moderate colours, so that the shift below stays inside sRGB.
Colour moderate(int m) {
    return {90 + 8 * m, 110 + 3 * m, 150 - 5 * m};
}

TEST_F(PaletteVariants, ShiftWritesTheTargetFromTheSourceInOklch) {
    Bytes before = fixture::makeSheet();
    for (int m = 0; m < 16; ++m) {
        setColourIn(before, 1, m, moderate(m));
    }
    load(before);
    sheet::ShiftPalette(m_state, sheet::PaletteIndex::fromIndex(1),
                        sheet::PaletteIndex::fromIndex(12), {40.0, 0.8, 0.05}, 4, 11);

    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        Colour want = moderate(m);
        if (m >= 4 && m <= 11) {
            const Lab lab = shifted(labOf(moderate(m)), 40.0, 0.8, 0.05);
            ASSERT_TRUE(insideSrgb(lab)) << "entry " << m << " must need no mapping";
            want = colourOf(lab);
            EXPECT_NE(want, moderate(m));
        }
        setColourIn(expected, 12, m, want);
    }
    EXPECT_EQ(onDisk(), expected);
    expectOneStep(before);
}

TEST_F(PaletteVariants, ShiftAtReferencePoints) {
    // Pure red has OKLab lightness 0.62796; with no chroma it is the grey of linear value
    // 0.62796^3 = 0.24762, encoded 255 * (1.055 * 0.24762^(1/2.4) - 0.055) = 136.37.
    struct Case {
        sheet::PaletteShift shift;
        Colour in, out;
    };
    for (const Case& c : {Case{{0, 0, 0}, {255, 0, 0}, {136, 136, 136}},
                          Case{{123, 1, 1}, {40, 200, 90}, {255, 255, 255}},
                          Case{{-50, 2, -1}, {40, 200, 90}, {0, 0, 0}},
                          Case{{0, 1, 0}, {17, 201, 99}, {17, 201, 99}},
                          Case{{360, 1, 0}, {255, 255, 255}, {255, 255, 255}}}) {
        sheet::ColourTable table{};
        table[0] = static_cast<std::uint8_t>(c.in.blue);
        table[1] = static_cast<std::uint8_t>(c.in.green);
        table[2] = static_cast<std::uint8_t>(c.in.red);
        const sheet::ColourTable out = sheet::shiftedTable(table, 0, 1, c.shift, 0, 0);
        EXPECT_EQ((Colour{out[66], out[65], out[64]}), c.out) << c.shift.hueDegrees;
    }
}

TEST_F(PaletteVariants, ShiftOutOfGamutReducesChromaAndKeepsTheHue) {
    // Twice the chroma of a strong orange leaves sRGB.
    const Colour orange{230, 110, 20};
    const Lab wanted = shifted(labOf(orange), 0, 2, 0);
    ASSERT_FALSE(insideSrgb(wanted));
    sheet::ColourTable table{};
    table[2] = orange.red;
    table[1] = orange.green;
    table[0] = orange.blue;
    const sheet::ColourTable out = sheet::shiftedTable(table, 0, 0, {0, 2, 0}, 0, 15);
    const Colour got{out[2], out[1], out[0]};
    const Lab gotLab = labOf(got);
    EXPECT_LT(hueDistance(hueOf(gotLab), hueOf(wanted)), 1.5);
    EXPECT_NEAR(gotLab.l, wanted.l, 0.005);
    EXPECT_GT(std::hypot(gotLab.a, gotLab.b), std::hypot(labOf(orange).a, labOf(orange).b));
    // Clipping each channel of the wanted colour would give another colour.
    const auto linear = linearOf(wanted);
    const Colour clipped{byteOf(std::clamp(linear[0], 0.0, 1.0)),
                         byteOf(std::clamp(linear[1], 0.0, 1.0)),
                         byteOf(std::clamp(linear[2], 0.0, 1.0))};
    EXPECT_NE(got, clipped);
}

TEST_F(PaletteVariants, ThePreviewIsWhatTheEditWrites) {
    // Each change, applied to a copy of the bytes as a preview applies it, and its edit on the
    // file both give the bytes computed here.
    Bytes before = fixture::makeSheet();
    for (int m = 0; m < 16; ++m) {
        setColourIn(before, 6, m, moderate(m));
    }
    load(before);

    const sheet::PaletteShift shift{-75.0, 1.2, -0.05};
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        const Lab lab = shifted(labOf(moderate(m)), -75.0, 1.2, -0.05);
        ASSERT_TRUE(insideSrgb(lab)) << "entry " << m << " must need no mapping";
        setColourIn(expected, 6, m, colourOf(lab));
    }
    Bytes preview = before;
    sheet::shiftPaletteChange(sheet::PaletteIndex::fromIndex(6), sheet::PaletteIndex::fromIndex(6),
                              shift, 0, 15)
        .apply(preview);
    EXPECT_EQ(preview, expected);
    sheet::ShiftPalette(m_state, sheet::PaletteIndex::fromIndex(6),
                        sheet::PaletteIndex::fromIndex(6), shift, 0, 15);
    EXPECT_EQ(onDisk(), expected);

    // The ramp between the shifted palette's two ends, given in either order.
    const Lab first = labOf(colourIn(expected, 6, 0));
    const Lab last = labOf(colourIn(expected, 6, 15));
    for (int m = 1; m < 15; ++m) {
        const double t = m / 15.0;
        const Lab step{first.l + t * (last.l - first.l), first.a + t * (last.a - first.a),
                       first.b + t * (last.b - first.b)};
        ASSERT_TRUE(insideSrgb(step)) << "entry " << m << " must need no mapping";
        setColourIn(expected, 6, m, colourOf(step));
    }
    preview = onDisk();
    sheet::rampPaletteChange(sheet::PaletteIndex::fromIndex(6), 0, 15).apply(preview);
    EXPECT_EQ(preview, expected);
    sheet::RampPalette(m_state, sheet::PaletteIndex::fromIndex(6), 15, 0);
    EXPECT_EQ(onDisk(), expected);

    // The swap: palettes 1 and 7 exchange all 64 bytes each.
    Bytes swapped = expected;
    for (std::size_t b = 0; b < 64; ++b) {
        swapped[entryAt(0, 0) + b] = expected[entryAt(6, 0) + b];
        swapped[entryAt(6, 0) + b] = expected[entryAt(0, 0) + b];
    }
    preview = onDisk();
    sheet::swapPalettesChange(sheet::PaletteIndex::fromIndex(0), sheet::PaletteIndex::fromIndex(6))
        .apply(preview);
    EXPECT_EQ(preview, swapped);
    sheet::SwapPalettes(m_state, sheet::PaletteIndex::fromIndex(0),
                        sheet::PaletteIndex::fromIndex(6));
    EXPECT_EQ(onDisk(), swapped);
    EXPECT_EQ(m_steps.size(), 3u);
}

// --- Refusals ------------------------------------------------------------------------------------

struct BadCall {
    std::string name;
    std::function<void(sheet::WorkingState&)> call;
    std::string why;
    friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
};

class RefusedVariant : public PaletteVariants, public testing::WithParamInterface<BadCall> {};

TEST_P(RefusedVariant, IsRefusedBeforeTheFileIsOpened) {
    const Bytes before = fixture::makeSheet();
    load(before);
    // A missing file: a refusal that opened it would say so instead of naming the argument.
    m_state.SheetPath = m_folder.file("missing.bmp");
    try {
        GetParam().call(m_state);
        FAIL() << "no refusal";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(e.what(), GetParam().why);
    }
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(m_steps.empty());
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    , RefusedVariant,
    testing::Values(
        BadCall{"ShiftFromPalette0",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(-1),
                                        sheet::PaletteIndex::fromIndex(0), {}, 0, 15);
                },
                "palette 0 is not between 1 and 16"},
        BadCall{"ShiftToPalette17",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(16), {}, 0, 15);
                },
                "palette 17 is not between 1 and 16"},
        BadCall{"ShiftEntry16",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(1), {}, 0, 16);
                },
                "palette colour 16 is not between 0 and 15"},
        BadCall{"ShiftBackwardsRange",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(1), {}, 9, 3);
                },
                "the range of colours 9-3 runs backwards"},
        BadCall{"ShiftNegativeChroma",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(1), {0, -0.5, 0}, 0, 15);
                },
                "chroma scale -0.5 is not 0 or more"},
        BadCall{"ShiftNanHue",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(1), {kNan, 1, 0}, 0, 15);
                },
                "hue turn nan is not a finite number"},
        BadCall{"ShiftInfiniteLightness",
                [](auto& s) {
                    sheet::ShiftPalette(s, sheet::PaletteIndex::fromIndex(0),
                                        sheet::PaletteIndex::fromIndex(1), {0, 1, kInfinity}, 0,
                                        15);
                },
                "lightness change inf is not a finite number"},
        BadCall{"RampPalette17",
                [](auto& s) { sheet::RampPalette(s, sheet::PaletteIndex::fromIndex(16), 0, 15); },
                "palette 17 is not between 1 and 16"},
        BadCall{"RampEntryMinus1",
                [](auto& s) { sheet::RampPalette(s, sheet::PaletteIndex::fromIndex(0), -1, 15); },
                "palette colour -1 is not between 0 and 15"},
        BadCall{"SwapPalette0",
                [](auto& s) {
                    sheet::SwapPalettes(s, sheet::PaletteIndex::fromIndex(3),
                                        sheet::PaletteIndex::fromIndex(-1));
                },
                "palette 0 is not between 1 and 16"}),
    fixture::CaseName());

TEST_F(PaletteVariants, AFileThatIsNoSheetIsLeftAlone) {
    Bytes notSheet = fixture::makeSheet();
    notSheet.resize(4000);
    load(notSheet);
    EXPECT_THROW(sheet::SwapPalettes(m_state, sheet::PaletteIndex::fromIndex(0),
                                     sheet::PaletteIndex::fromIndex(1)),
                 sheet::SheetError);
    EXPECT_THROW(sheet::RampPalette(m_state, sheet::PaletteIndex::fromIndex(0), 0, 15),
                 sheet::SheetError);
    EXPECT_THROW(sheet::ShiftPalette(m_state, sheet::PaletteIndex::fromIndex(0),
                                     sheet::PaletteIndex::fromIndex(1), {10, 1, 0}, 0, 15),
                 sheet::SheetError);
    EXPECT_EQ(onDisk(), notSheet);
    EXPECT_TRUE(m_steps.empty());
}

}  // namespace
