// The core document of the loaded sheet: every edit, undo, redo, rewrite and outside change is
// one transaction of the file, one step of its history and one notice to each observer.

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <span>
#include <string>
#include <vector>

#include "sheet/edit_definitions.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_observer.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Every notice an observer was given, copied.
struct Heard {
    // The notice's fields are copied, so a later change cannot alter what was heard.
    sheet::ChangeCause cause;
    Bytes before;
    Bytes after;
    std::string label;
    // One bit per palette, counted from zero: palette number 8 sets bit 7.
    std::bitset<16> palettes;
    // One bit per stored row of the 488 rows.
    std::bitset<488> rows;
};

// Keeps every notice in arrival order, so a test can count notices and see which change caused
// each one.
class Recorder : public sheet::SheetObserver {
public:
    void sheetChanged(const sheet::SheetChange& change) override {
        heard.push_back({change.cause, change.before, change.after, change.label, change.palettes,
                         change.rows});
    }
    std::vector<Heard> heard;
};

class SheetDocumentTest : public testing::Test {
protected:
    // The reload counter is set before load, so any reload load causes is counted too. The
    // observer is added after load, so the load itself is not heard.
    SheetDocumentTest() {
        m_state.ReloadSheetView = [this] { ++m_reloads; };
        fixture::writeBytes(m_path, m_start);
        m_document.load(m_path, sheet::readSheetImage(m_state.Files, m_path));
        m_document.addObserver(m_recorder);
    }

    Bytes onDisk() const { return fixture::readBytes(m_path); }

    // Members are built in this order: m_path needs m_folder, and m_document holds m_state.
    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    Bytes m_start = fixture::makeSheet();
    sheet::WorkingState m_state;
    sheet::SheetDocument m_document{m_state};
    Recorder m_recorder;
    int m_reloads = 0;
};

TEST_F(SheetDocumentTest, AnEditWritesTheFileAndTellsEachObserverOnce) {
    // A byte past the Sheet in WorkBuffer, which no edit may touch.
    constexpr std::size_t kPastTheSheet = 126006 + 10;
    // The marker shows that an edit writes only the first BytesRead bytes of WorkBuffer.
    m_state.WorkBuffer.data()[kPastTheSheet] = 0x5A;

    // Palette numbers 3 and 8 are the fixture's indexes 2 and 7, so the notice sets bit 7 of
    // palettes.
    m_document.apply(sheet::edits::copyPalette(sheet::PaletteIndex::fromNumber(3),
                                               sheet::PaletteIndex::fromNumber(8)));

    const Bytes expected = fixture::withPaletteCopied(m_start, 2, 7);
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(m_document.bytes(), expected);
    ASSERT_EQ(m_recorder.heard.size(), 1U);
    const Heard& heard = m_recorder.heard[0];
    EXPECT_EQ(heard.cause, sheet::ChangeCause::Edit);
    EXPECT_EQ(heard.before, m_start);
    EXPECT_EQ(heard.after, expected);
    EXPECT_EQ(heard.label, "Copy palette 3 to 8");
    EXPECT_EQ(heard.palettes, std::bitset<16>().set(7));
    EXPECT_TRUE(heard.rows.none());
    // Each transaction reloads the view once.
    EXPECT_EQ(m_reloads, 1);
    EXPECT_EQ(m_document.history().undoName(), "Copy palette 3 to 8");
    // WorkBuffer holds the edited Sheet as every edit of the core leaves it, and the rest.
    ASSERT_EQ(m_state.BytesRead, 126006);
    EXPECT_EQ(Bytes(m_state.WorkBuffer.data(), m_state.WorkBuffer.data() + m_state.BytesRead),
              expected);
    EXPECT_EQ(m_state.WorkBuffer.data()[kPastTheSheet], 0x5A);
}

TEST_F(SheetDocumentTest, ABandMoveNamesTheRowsItChangedAndNoPalette) {
    // The band move changes pixel rows only, so it marks rows and no palette.
    m_document.apply(sheet::edits::convertToNewLayout());
    ASSERT_EQ(m_recorder.heard.size(), 1U);
    const Heard& heard = m_recorder.heard[0];
    EXPECT_EQ(heard.after, fixture::withBandMoved(m_start, /*toNew=*/true));
    EXPECT_EQ(heard.label, "Convert to new tavrel");
    EXPECT_TRUE(heard.palettes.none());
    // Stored rows 0-231 move; the rows from 232 stay.
    EXPECT_EQ(heard.rows.count(), 232U);
    EXPECT_TRUE(heard.rows[0] && heard.rows[231]);
    EXPECT_FALSE(heard.rows[232]);
}

TEST_F(SheetDocumentTest, UndoAndRedoAreTransactionsOfTheDocument) {
    m_document.apply(sheet::edits::swapPalettes(sheet::PaletteIndex::fromNumber(1),
                                                sheet::PaletteIndex::fromNumber(2)));
    const Bytes edited = onDisk();
    // Undo goes through the file like an edit does: it writes the file and tells the observers.
    ASSERT_TRUE(m_document.undo());
    EXPECT_EQ(onDisk(), m_start);
    ASSERT_TRUE(m_document.redo());
    EXPECT_EQ(onDisk(), edited);
    // At the top of the history, redo returns false and gives no notice, which keeps the count at
    // three.
    EXPECT_FALSE(m_document.redo());

    ASSERT_EQ(m_recorder.heard.size(), 3U);
    EXPECT_EQ(m_recorder.heard[1].cause, sheet::ChangeCause::Undo);
    EXPECT_EQ(m_recorder.heard[1].before, edited);
    EXPECT_EQ(m_recorder.heard[1].after, m_start);
    EXPECT_EQ(m_recorder.heard[1].palettes, std::bitset<16>().set(0).set(1));
    EXPECT_EQ(m_recorder.heard[2].cause, sheet::ChangeCause::Redo);
    EXPECT_EQ(m_recorder.heard[2].after, edited);
    EXPECT_EQ(m_recorder.heard[2].label, "Swap palettes 1 and 2");
    // One reload each for the edit, the undo and the redo.
    EXPECT_EQ(m_reloads, 3);
    EXPECT_EQ(m_document.bytes(), edited);
}

TEST_F(SheetDocumentTest, UndoRefusesAFileAnotherProgramChanged) {
    // After this edit, another program overwrites the file, so the file no longer holds what the
    // document wrote.
    m_document.apply(sheet::edits::nullPalette());
    const Bytes theirs = fixture::makeUniformSheet(0x42);
    fixture::writeBytes(m_path, theirs);
    // The undo is refused without a write or a notice, and both undo and redo are then cleared.
    EXPECT_THROW(m_document.undo(), sheet::SheetError);
    EXPECT_EQ(onDisk(), theirs);
    EXPECT_EQ(m_recorder.heard.size(), 1U);
    EXPECT_FALSE(m_document.history().canUndo());
    EXPECT_FALSE(m_document.history().canRedo());
}

TEST_F(SheetDocumentTest, AFailingEditTellsNobodyAndRecordsNothing) {
    // A file that is not a sheet makes apply throw before any write. The document keeps its bytes
    // and records no step.
    fixture::writeBytes(m_path, Bytes(5000, 1));
    EXPECT_THROW(m_document.apply(sheet::edits::nullPalette()), sheet::SheetError);
    EXPECT_EQ(onDisk(), Bytes(5000, 1));
    EXPECT_TRUE(m_recorder.heard.empty());
    EXPECT_EQ(m_reloads, 0);
    EXPECT_FALSE(m_document.history().canUndo());
    EXPECT_EQ(m_document.bytes(), m_start);
}

TEST_F(SheetDocumentTest, AnOutsideChangeIsOneStepWhoseUndoBringsBackTheDocument) {
    const Bytes theirs = fixture::makeUniformSheet(0x17);
    fixture::writeBytes(m_path, theirs);
    // Bytes read from disk become one step, named with kOutsideChangeLabel. Undoing that step
    // writes back what the document held.
    m_document.takeOutsideChange(sheet::readSheetImage(m_state.Files, m_path),
                                 sheet::edits::kOutsideChangeLabel);
    ASSERT_EQ(m_recorder.heard.size(), 1U);
    EXPECT_EQ(m_recorder.heard[0].cause, sheet::ChangeCause::OutsideChange);
    EXPECT_EQ(m_recorder.heard[0].before, m_start);
    EXPECT_EQ(m_recorder.heard[0].after, theirs);
    EXPECT_EQ(m_document.history().undoSteps(), 1U);
    EXPECT_EQ(m_document.history().undoName(), "Changed by another program");
    ASSERT_TRUE(m_document.undo());
    EXPECT_EQ(onDisk(), m_start);
}

TEST_F(SheetDocumentTest, ARewriteReplacesTheFileItWasMadeFromAndNoOther) {
    // Shown as it is: a bitmap of another program, here just bytes that are no Sheet.
    const Bytes foreign(3000, 7);
    fixture::writeBytes(m_path, foreign);
    // Rereading bytes that are not a sheet succeeds and starts a history with no steps.
    ASSERT_TRUE(m_document.reread(sheet::readSheetImage(m_state.Files, m_path)));
    EXPECT_EQ(m_document.history().undoSteps(), 0U);

    // The rewrite replaces the file only while the file still holds the bytes the document was
    // made from.
    m_document.rewrite(m_start, sheet::edits::kRewriteLabel);
    EXPECT_EQ(onDisk(), m_start);
    EXPECT_EQ(m_recorder.heard.back().cause, sheet::ChangeCause::Rewrite);
    EXPECT_EQ(m_document.history().undoName(), "Rewrite as a standard sheet");
    ASSERT_TRUE(m_document.undo());
    EXPECT_EQ(onDisk(), foreign);

    // Saved again meanwhile: the rewrite of what the document holds is refused.
    fixture::writeBytes(m_path, Bytes(3000, 9));
    // The file on disk now differs from what the document holds, so the rewrite throws and leaves
    // the file as it is.
    EXPECT_THROW(m_document.rewrite(m_start, sheet::edits::kRewriteLabel), sheet::SheetError);
    EXPECT_EQ(onDisk(), Bytes(3000, 9));
}

TEST_F(SheetDocumentTest, AChangeComputedFromTheSheetsOwnBytesIsOneEdit) {
    // Palette 16 gets the colours of the palette the first pixel byte names.
    const sheet::NamedEdit edit{
        "Follow the first pixel", "palette 16 follows the first pixel",
        sheet::SheetEdit([](std::span<std::uint8_t> bytes, sheet::SheetEdit::Scratch) {
            // Palettes are 64 bytes each, starting at offset 54, and a pixel byte divided by 16
            // gives its palette index. For example, a first pixel 0x35 (53) gives index 3, so
            // bytes 246-309 are copied to 1014-1077.
            const int source = bytes[1078] / 16;
            std::copy_n(bytes.begin() + 54 + source * 64, 64, bytes.begin() + 54 + 15 * 64);
        })};
    m_document.apply(edit);
    // The pixel bytes do not change, so the expected source palette can be worked out from
    // m_start.
    EXPECT_EQ(onDisk(), fixture::withPaletteCopied(m_start, m_start[1078] / 16, 15));
    EXPECT_EQ(m_document.history().undoName(), "Follow the first pixel");
}

}  // namespace
