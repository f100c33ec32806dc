#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Expectations below use the layout's numbers directly, not the code's constants.
using fixture::kPixels;
constexpr std::size_t kSize = 126006;

using fixture::pixelOffset;

class PixelEdits : public testing::Test {
protected:
    void load(const Bytes& bytes) {
        fixture::writeBytes(m_path, bytes);
        m_state.SheetPath = m_path;
    }
    Bytes onDisk() const { return fixture::readBytes(m_path); }

    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    sheet::WorkingState m_state;
};

TEST_F(PixelEdits, ApplyPalettesPutsTheNewLayoutBlockOnThePortraitPalette) {
    load(fixture::makeUniformSheet(0x07));
    const Bytes before = onDisk();
    sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(3),
                         sheet::PaletteIndex::fromNumber(11), false);
    const Bytes after = onDisk();
    ASSERT_EQ(after.size(), kSize);
    const Bytes expected = fixture::withPalettesOn(before, 2, 10, 0);
    EXPECT_EQ(expected[pixelOffset(0, 80)], 0xA7);
    EXPECT_EQ(expected[pixelOffset(32, 80)], 0x27);
    for (std::size_t i = 0; i < kSize; ++i) {
        ASSERT_EQ(after[i], expected[i]) << "offset " << i;
    }
}

TEST_F(PixelEdits, ApplyPalettesWithOldLayoutKeepsEveryColour) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(8),
                         sheet::PaletteIndex::fromNumber(16), true);
    const Bytes after = onDisk();
    const Bytes expected = fixture::withPalettesOn(before, 7, 15, 200);
    for (std::size_t i = 0; i < kSize; ++i) {
        ASSERT_EQ(after[i], expected[i]) << "offset " << i;
    }
}

TEST_F(PixelEdits, NullPaletteLeavesEveryPixelOnPaletteOne) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(1),
                         sheet::PaletteIndex::fromNumber(1), true);
    const Bytes after = onDisk();
    for (std::size_t i = kPixels; i < kSize; ++i) {
        ASSERT_EQ(after[i], before[i] & 0x0F) << "offset " << i;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kPixels, after.begin()));
}

TEST_F(PixelEdits, CopyPaletteChangesExactlyTheTargetsBytes) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(2),
                       sheet::PaletteIndex::fromIndex(5));
    const Bytes after = onDisk();
    const auto changed = fixture::differingOffsets(before, after);
    ASSERT_EQ(changed.size(), 64u);
    EXPECT_EQ(changed.front(), 374u);
    EXPECT_EQ(changed.back(), 437u);
    for (std::size_t b = 0; b < 64; ++b) {
        EXPECT_EQ(after[374 + b], before[182 + b]);
    }
}

TEST_F(PixelEdits, CopyPaletteOntoItselfRewritesTheSheetUnchanged) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    const auto old = fixture::fileIdOf(m_path);
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(9),
                       sheet::PaletteIndex::fromIndex(9));
    EXPECT_EQ(onDisk(), before);
    // The safe write-back replaces the file, so a rewrite shows as a new file.
    EXPECT_NE(fixture::fileIdOf(m_path), old);
}

TEST_F(PixelEdits, ConvertMovesTheBandToTheTopRowsAndShiftsTheRest) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    sheet::ConvertToNewLayout(m_state);
    const Bytes after = onDisk();
    ASSERT_EQ(after.size(), kSize);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kPixels, after.begin()));
    for (int row = 0; row < 488; ++row) {
        const int from = row < 32 ? row + 200 : row < 232 ? row - 32 : row;
        for (int column = 0; column < 256; ++column) {
            ASSERT_EQ(after[pixelOffset(row, column)], before[pixelOffset(from, column)])
                << row << "," << column;
        }
    }
}

TEST_F(PixelEdits, TwoConvertsMoveTheBandAgain) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    sheet::ConvertToNewLayout(m_state);
    sheet::ConvertToNewLayout(m_state);
    const Bytes after = onDisk();
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 256; ++column) {
            ASSERT_EQ(after[pixelOffset(row, column)], before[pixelOffset(168 + row, column)]);
        }
    }
}

struct RoundTrip {
    const char* name;
    std::function<void(sheet::WorkingState&)> first, second;

    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class LayoutRoundTrip : public PixelEdits, public testing::WithParamInterface<RoundTrip> {};

TEST_P(LayoutRoundTrip, GivesBackTheSheet) {
    load(fixture::makeSheet());
    const Bytes before = onDisk();
    GetParam().first(m_state);
    EXPECT_NE(onDisk(), before);
    GetParam().second(m_state);
    EXPECT_EQ(onDisk(), before);
}

INSTANTIATE_TEST_SUITE_P(Orders, LayoutRoundTrip,
                         testing::Values(RoundTrip{"ConvertThenRevert", sheet::ConvertToNewLayout,
                                                   sheet::RevertToOldLayout},
                                         RoundTrip{"RevertThenConvert", sheet::RevertToOldLayout,
                                                   sheet::ConvertToNewLayout}),
                         fixture::CaseName{});

TEST_F(PixelEdits, EachEditReloadsTheViewOnceAndOnlyOnSuccess) {
    int reloads = 0;
    m_state.ReloadSheetView = [&] { ++reloads; };
    load(fixture::makeSheet());
    sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(2),
                         sheet::PaletteIndex::fromNumber(10), false);
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(0),
                       sheet::PaletteIndex::fromIndex(1));
    sheet::ConvertToNewLayout(m_state);
    sheet::RevertToOldLayout(m_state);
    EXPECT_EQ(reloads, 4);
    load(Bytes(5000, 0));
    try {
        sheet::RevertToOldLayout(m_state);
        ADD_FAILURE() << "a 5000-byte file was edited";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  m_path + ": not a 256 × 488 8-bit sheet: 5000 bytes long, not 126006");
    }
    EXPECT_EQ(reloads, 4);
}

// Every edit, by name, for the refusal tables.
const std::pair<const char*, std::function<void(sheet::WorkingState&)>> kEdits[] = {
    {"palettes",
     [](sheet::WorkingState& s) {
         sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(3),
                              sheet::PaletteIndex::fromNumber(11), false);
     }},
    {"null",
     [](sheet::WorkingState& s) {
         sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(1),
                              sheet::PaletteIndex::fromNumber(1), true);
     }},
    {"copy",
     [](sheet::WorkingState& s) {
         sheet::CopyPalette(s, sheet::PaletteIndex::fromIndex(2),
                            sheet::PaletteIndex::fromIndex(5));
     }},
    {"convert", sheet::ConvertToNewLayout},
    {"revert", sheet::RevertToOldLayout},
};

struct NotASheet {
    const char* name;
    Bytes bytes;
    const char* problem;

    friend void PrintTo(const NotASheet& c, std::ostream* os) { *os << c.name; }
};

Bytes twentyFourBit() {
    Bytes b = fixture::makeSheet();
    fixture::setLe16(b, 28, 24);
    return b;
}

class NonSheetRefused : public PixelEdits, public testing::WithParamInterface<NotASheet> {};

TEST_P(NonSheetRefused, ByEveryEditUntouched) {
    for (const auto& [edit, run] : kEdits) {
        load(GetParam().bytes);
        // An earlier, longer read leaves bytes in the buffer that must never reach the file.
        std::fill(m_state.WorkBuffer.begin(), m_state.WorkBuffer.end(), 0xEE);
        try {
            run(m_state);
            ADD_FAILURE() << edit << " accepted " << GetParam().name;
        } catch (const sheet::SheetError& e) {
            EXPECT_EQ(std::string(e.what()),
                      m_path + ": not a 256 × 488 8-bit sheet: " + GetParam().problem)
                << edit;
        }
        EXPECT_EQ(onDisk(), GetParam().bytes) << edit << " changed " << GetParam().name;
        EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"hero.bmp"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, NonSheetRefused,
    testing::Values(NotASheet{"bytes5000", Bytes(5000, 0x42), "5000 bytes long, not 126006"},
                    NotASheet{"bytes60000", Bytes(60000, 0x42), "60000 bytes long, not 126006"},
                    NotASheet{"bytes200000",
                              [] {
                                  Bytes b = fixture::makeSheet();
                                  b.resize(200000, 0x33);
                                  return b;
                              }(),
                              "200000 bytes long, not 126006"},
                    NotASheet{"trueColour", twentyFourBit(), "24 bits per pixel"}),
    fixture::CaseName{});

TEST_F(PixelEdits, WithNoSheetLoadedEveryEditFailsAndWritesNothing) {
    for (const auto& [edit, run] : kEdits) {
        try {
            run(m_state);
            ADD_FAILURE() << edit << " ran with no sheet";
        } catch (const sheet::SheetError& e) {
            EXPECT_STREQ(e.what(), "No spritesheet is loaded") << edit;
        }
    }
    EXPECT_TRUE(m_folder.entries().empty());
}

TEST_F(PixelEdits, AMissingSheetIsNamedInTheError) {
    m_state.SheetPath = m_path;
    try {
        sheet::ConvertToNewLayout(m_state);
        FAIL();
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  m_path + ": cannot open for reading and writing: No such file or directory");
    }
    EXPECT_TRUE(m_folder.entries().empty());
}

TEST_F(PixelEdits, TheDisplayReadTakesHeaderAndColoursOfAnyFile) {
    // A longer file read first leaves its bytes beyond what a shorter one delivers.
    load(Bytes(3000, 0x61));
    sheet::ReadSheet(m_state, sheet::OpenMode::ReadOnly, 126006);
    EXPECT_EQ(m_state.BytesRead, 3000);
    load(Bytes(500, 0x62));
    sheet::readColourTable(m_state);
    EXPECT_EQ(m_state.BytesRead, 500);
    EXPECT_EQ(m_state.WorkBuffer[499], 0x62);
    EXPECT_EQ(m_state.WorkBuffer[500], 0x61);
    EXPECT_EQ(m_state.WorkBuffer[2999], 0x61);
    EXPECT_EQ(m_state.WorkBuffer[3000], 0x00);
}

TEST_F(PixelEdits, ACheckedCopyOfTheSheetLeavesTheWorkBufferAlone) {
    const Bytes sheet = fixture::makeSheet();
    load(Bytes(3000, 0x61));
    sheet::readColourTable(m_state);
    load(sheet);
    EXPECT_EQ(sheet::checkedSheetCopy(m_state), sheet);
    EXPECT_EQ(m_state.BytesRead, 1078);
    EXPECT_EQ(m_state.WorkBuffer[1077], 0x61);
    EXPECT_EQ(m_state.WorkBuffer[1078], 0x00);
}

TEST_F(PixelEdits, ACheckedCopyRefusesWhatTheEditsRefuse) {
    Bytes longer = fixture::makeSheet();
    longer.resize(200000, 0);
    Bytes shorter = fixture::makeSheet();
    shorter.resize(5000);
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {longer, ": not a 256 × 488 8-bit sheet: 200000 bytes long, not 126006"},
        {shorter, ": not a 256 × 488 8-bit sheet: 5000 bytes long, not 126006"},
    };
    for (const auto& [bytes, message] : cases) {
        load(bytes);
        try {
            sheet::checkedSheetCopy(m_state);
            ADD_FAILURE() << message;
        } catch (const sheet::SheetError& e) {
            EXPECT_EQ(std::string(e.what()), m_path + message);
        }
        EXPECT_FALSE(m_state.AnyFileRead);
    }
    m_state.SheetPath.clear();
    try {
        sheet::checkedSheetCopy(m_state);
        ADD_FAILURE() << "a copy with no sheet loaded";
    } catch (const sheet::SheetError& e) {
        EXPECT_STREQ(e.what(), "No spritesheet is loaded");
    }
}

TEST_F(PixelEdits, ArgumentsOutOfRangeAreRefusedByNameBeforeTheFileIsOpened) {
    // A missing file: a refusal that opened it would name the file instead of the argument.
    m_state.SheetPath = m_path;
    const std::pair<std::function<void(sheet::WorkingState&)>, const char*> cases[] = {
        {[](auto& s) {
             sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(0),
                                  sheet::PaletteIndex::fromNumber(9), false);
         },
         "palette 0 is not between 1 and 16"},
        {[](auto& s) {
             sheet::ApplyPalettes(s, sheet::PaletteIndex::fromNumber(1),
                                  sheet::PaletteIndex::fromNumber(17), true);
         },
         "palette 17 is not between 1 and 16"},
        // Palette indices 0-15 are named as the palette numbers the user sees.
        {[](auto& s) {
             sheet::CopyPalette(s, sheet::PaletteIndex::fromIndex(16),
                                sheet::PaletteIndex::fromIndex(0));
         },
         "palette 17 is not between 1 and 16"},
        {[](auto& s) {
             sheet::CopyPalette(s, sheet::PaletteIndex::fromIndex(3),
                                sheet::PaletteIndex::fromIndex(255));
         },
         "palette 256 is not between 1 and 16"},
        {[](auto& s) { sheet::ExportPalette(s, sheet::PaletteIndex::fromIndex(-1), "out.gpl"); },
         "palette 0 is not between 1 and 16"},
        {[](auto& s) { sheet::ImportPalette(s, sheet::PaletteIndex::fromIndex(16), "in.gpl"); },
         "palette 17 is not between 1 and 16"},
        {[](auto& s) {
             sheet::SetEntryColour(s, 256, {1, 2, 3});
         },
         "colour-table entry 256 is not between 0 and 255"},
        {[](auto& s) {
             sheet::SetEntryColour(s, -1, {1, 2, 3});
         },
         "colour-table entry -1 is not between 0 and 255"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call(m_state);
            ADD_FAILURE() << "no refusal: " << message;
        } catch (const sheet::SheetError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_TRUE(m_folder.entries().empty());
}

// Each edit control's change against the layout: palette button n puts the sprites on palette
// index n - 1 and the block of the layout the check box names on n + 7; "Null palette" puts every
// pixel on index 0, either block included.
TEST(ControlChanges, EachButtonWritesWhatItsCaptionSays) {
    const Bytes sheet = fixture::makeSheet();
    for (int n = 1; n <= 8; ++n) {
        for (const bool old : {false, true}) {
            SCOPED_TRACE("button " + std::to_string(n) + (old ? ", old layout" : ", new layout"));
            Bytes changed = sheet;
            sheet::paletteButtonChange(n, old).apply(changed);
            EXPECT_EQ(changed, fixture::withPalettesOn(sheet, n - 1, n + 7, old ? 200 : 0));
        }
    }
    Bytes nulled = sheet;
    sheet::nullPaletteChange().apply(nulled);
    EXPECT_EQ(nulled, fixture::withPalettesOn(sheet, 0, 0, 0));
    for (const int n : {0, 9}) {
        try {
            sheet::paletteButtonChange(n, false);
            ADD_FAILURE() << "button " << n << " was taken";
        } catch (const sheet::SheetError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "palette button " + std::to_string(n) + " is not between 1 and 8");
        }
    }
}

}  // namespace
