/*
 * Exercises sheet::UndoHistory on its own, with a sheet::WorkingState and the sheet core's edit
 * functions in place of the editor window. The fixture's ReloadSheetView hook is called by each
 * edit, undo and redo, and it feeds record() with the file before and after every change. undo()
 * and redo() write the saved bytes back to the path and return false when there is nothing to
 * walk. The tests compare the file on disk with states captured after each edit. They also cover
 * outside changes, failed writes, the hundred-step limit, clear() and step names.
 */
#include "sheet/undo_history.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/rgb.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// A working state whose edits are recorded in a history, as the editor's are.
class UndoHistoryTest : public testing::Test {
protected:
    UndoHistoryTest() {
        // Each edit of the core, and each undo and redo, ends with one reload; the history
        // records the file before and after each edit, as the editor's document does. What the
        // history itself just wrote is no edit.
        m_state.ReloadSheetView = [this] {
            ++m_reloads;
            const Bytes now = onDisk();
            // The first test skips edits that changed nothing. The second skips the history's own
            // write-backs, so the reload after an undo neither records a new step nor loses one.
            if (m_recording != now && now != m_history.lastWritten()) {
                m_history.record(m_state.SheetPath, m_recording.data(), now.data(), now.size());
            }
            // m_recording is updated even when nothing is recorded. After an undo, the next edit's
            // before is therefore the undone bytes, not the bytes from before the undo.
            m_recording = now;
        };
        // The sheet is on disk and m_recording is primed before any edit, so the first edit has a
        // before to record.
        fixture::writeBytes(m_path, fixture::makeSheet());
        m_state.SheetPath = m_path;
        m_recording = onDisk();
    }

    Bytes onDisk() const { return fixture::readBytes(m_path); }

    // Runs a sequence of different edits and returns the file after each, the start first.
    std::vector<Bytes> mixedEdits() {
        const std::string palette = m_folder.file("p.gpl");
        // A 16-colour palette text whose i-th colour line is "i 100+i 200+i", such as "0 100 200"
        // up to "15 115 215".
        const std::string text = [] {
            std::string t = "GIMP Palette\n";
            for (int i = 0; i < 16; ++i) {
                t += std::to_string(i) + " " + std::to_string(100 + i) + " " +
                     std::to_string(200 + i) + "\n";
            }
            return t;
        }();
        fixture::writeBytes(palette, Bytes(text.begin(), text.end()));

        std::vector<Bytes> states{onDisk()};
        sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(3),
                             sheet::PaletteIndex::fromNumber(11), false);
        states.push_back(onDisk());
        sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(1),
                           sheet::PaletteIndex::fromIndex(5));
        states.push_back(onDisk());
        sheet::ConvertToNewLayout(m_state);
        states.push_back(onDisk());
        sheet::SetEntryColour(m_state, 38, sheet::Rgb{0x3A, 0x7F, 0xC2});
        states.push_back(onDisk());
        sheet::ImportPalette(m_state, sheet::PaletteIndex::fromIndex(12), palette);
        states.push_back(onDisk());
        sheet::ApplyPalettes(m_state, sheet::PaletteIndex::fromNumber(1),
                             sheet::PaletteIndex::fromNumber(1), true);
        states.push_back(onDisk());
        // Every edit must change the file. Otherwise the reload hook would record nothing and the
        // undo counts in the tests would be one short.
        for (std::size_t i = 1; i < states.size(); ++i) {
            EXPECT_NE(states[i], states[i - 1]) << "edit " << i << " must change the file";
        }
        return states;
    }

    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    sheet::WorkingState m_state;
    sheet::UndoHistory m_history;
    int m_reloads = 0;
    // The file as the last reload left it.
    Bytes m_recording;
};

TEST_F(UndoHistoryTest, UndoAndRedoWalkBackAndForthThroughTheExactBytes) {
    const std::vector<Bytes> states = mixedEdits();
    // The six edits give seven files in states, so last is 6.
    const std::size_t last = states.size() - 1;

    for (std::size_t k = last; k > 0; --k) {
        ASSERT_TRUE(m_history.undo(m_state));
        ASSERT_EQ(onDisk(), states[k - 1]) << "after undoing edit " << k;
    }
    // At the start, undo returns false and writes nothing.
    EXPECT_FALSE(m_history.undo(m_state));
    EXPECT_EQ(onDisk(), states[0]);

    for (std::size_t k = 1; k <= last; ++k) {
        ASSERT_TRUE(m_history.redo(m_state));
        ASSERT_EQ(onDisk(), states[k]) << "after redoing edit " << k;
    }
    EXPECT_FALSE(m_history.redo(m_state));

    // Back two, forward one, back three: still the same bytes at every step.
    m_history.undo(m_state);
    m_history.undo(m_state);
    m_history.redo(m_state);
    EXPECT_EQ(onDisk(), states[last - 1]);
    m_history.undo(m_state);
    m_history.undo(m_state);
    m_history.undo(m_state);
    EXPECT_EQ(onDisk(), states[last - 4]);
}

TEST_F(UndoHistoryTest, UndoAndRedoReloadTheSheetView) {
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(1),
                       sheet::PaletteIndex::fromIndex(5));
    // afterEdit holds the count after the edit's own reload, which shows that each undo and each
    // redo adds exactly one reload.
    const int afterEdit = m_reloads;
    m_history.undo(m_state);
    EXPECT_EQ(m_reloads, afterEdit + 1);
    m_history.redo(m_state);
    EXPECT_EQ(m_reloads, afterEdit + 2);
}

TEST_F(UndoHistoryTest, ANewEditEndsWhatCouldBeRedone) {
    const std::vector<Bytes> states = mixedEdits();
    m_history.undo(m_state);
    m_history.undo(m_state);
    // The two undos left two steps to redo. RevertToOldLayout records a new step that drops them,
    // so redo fails and the file keeps the new edit.
    sheet::RevertToOldLayout(m_state);
    const Bytes afterNewEdit = onDisk();
    EXPECT_FALSE(m_history.redo(m_state));
    EXPECT_EQ(onDisk(), afterNewEdit);
    // Undoing the new edit returns to states[size - 3], the file as the two earlier undos left it.
    ASSERT_TRUE(m_history.undo(m_state));
    EXPECT_EQ(onDisk(), states[states.size() - 3]);
}

TEST_F(UndoHistoryTest, AnEditThatChangesNothingIsNoStep) {
    const std::vector<Bytes> states = mixedEdits();
    // Copying palette 4 onto itself writes the same bytes, so the reload hook records nothing.
    // Undo therefore goes back over the last real edit, to states[size - 2].
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(4),
                       sheet::PaletteIndex::fromIndex(4));
    ASSERT_TRUE(m_history.undo(m_state));
    EXPECT_EQ(onDisk(), states[states.size() - 2]);
}

TEST_F(UndoHistoryTest, AnOutsideChangeIsNeverOverwritten) {
    struct Case {
        const char* name;
        bool redo;
    };
    // Each case restores the sheet and clears the history, so the two runs share no steps. The
    // redo case first undoes once so that there is a step to redo.
    for (const Case c : {Case{"undo", false}, Case{"redo", true}}) {
        SCOPED_TRACE(c.name);
        fixture::writeBytes(m_path, fixture::makeSheet());
        m_history.clear();
        mixedEdits();
        if (c.redo) {
            m_history.undo(m_state);
        }
        // Another program puts every pixel on palette 16.
        Bytes outside = onDisk();
        // Here the pixels are taken to start at offset 1078. OR 0xF0 sets each byte's high half,
        // so pixel 0x27, entry 39 on palette 3, becomes 0xF7, entry 247 on palette 16.
        for (std::size_t i = 1078; i < outside.size(); ++i) {
            outside[i] = static_cast<std::uint8_t>(outside[i] | 0xF0);
        }
        fixture::writeBytes(m_path, outside);

        try {
            c.redo ? m_history.redo(m_state) : m_history.undo(m_state);
            FAIL() << "the outside change was overwritten";
        } catch (const sheet::SheetError& e) {
            // rfind with position 0 only finds a match at the very start, so the message must
            // begin with the path and "changed by another program".
            EXPECT_EQ(std::string(e.what()).rfind(m_path + ": changed by another program", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(onDisk(), outside);
        // The history is gone: nothing more is undone or redone.
        EXPECT_FALSE(m_history.undo(m_state));
        EXPECT_FALSE(m_history.redo(m_state));
        EXPECT_EQ(onDisk(), outside);
    }
}

// One extra zero byte at the end leaves every earlier byte equal, yet undo must still throw and
// keep the longer file.
TEST_F(UndoHistoryTest, AFileThatGrewCountsAsChanged) {
    sheet::CopyPalette(m_state, sheet::PaletteIndex::fromIndex(1),
                       sheet::PaletteIndex::fromIndex(5));
    Bytes longer = onDisk();
    longer.push_back(0);
    fixture::writeBytes(m_path, longer);
    EXPECT_THROW(m_history.undo(m_state), sheet::SheetError);
    EXPECT_EQ(onDisk(), longer);
}

TEST_F(UndoHistoryTest, KeepsTheLastHundredSteps) {
    // 101 steps through small files: version v holds the byte v sixteen times.
    auto version = [](int v) { return Bytes(16, static_cast<std::uint8_t>(v)); };
    for (int v = 0; v < 101; ++v) {
        m_history.record(m_path, version(v).data(), version(v + 1).data(), 16);
    }
    fixture::writeBytes(m_path, version(101));
    int undone = 0;
    while (m_history.undo(m_state)) {
        ++undone;
    }
    // Only 100 steps remain, so the undos stop at version(1); the step from version(0) to
    // version(1) has been dropped.
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(onDisk(), version(1)) << "the first step is the one beyond reach";
}

TEST_F(UndoHistoryTest, AFailedWriteBackKeepsTheFileAndTheHistory) {
    const std::vector<Bytes> states = mixedEdits();
    // The check's open, length lookup, two reads (the second meets the end) and close succeed;
    // creating the temporary file fails.
    m_state.Files.failStep(6, ENOSPC);
    try {
        m_history.undo(m_state);
        FAIL() << "the write-back did not fail";
    } catch (const sheet::SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create"), std::string::npos) << e.what();
    }
    EXPECT_EQ(onDisk(), states.back());
    ASSERT_TRUE(m_history.undo(m_state));
    EXPECT_EQ(onDisk(), states[states.size() - 2]);
}

TEST_F(UndoHistoryTest, ClearingForgetsEverything) {
    mixedEdits();
    m_history.undo(m_state);
    // Clearing after an undo must drop the step still waiting to be redone, as well as the steps
    // to undo.
    m_history.clear();
    const Bytes now = onDisk();
    EXPECT_FALSE(m_history.undo(m_state));
    EXPECT_FALSE(m_history.redo(m_state));
    EXPECT_EQ(onDisk(), now);
}

}  // namespace

namespace {

TEST_F(UndoHistoryTest, EachStepKeepsItsNameThroughUndoAndRedo) {
    // Small files: version v holds the byte v sixteen times.
    auto version = [](int v) { return Bytes(16, static_cast<std::uint8_t>(v)); };
    // The file holds version(2), the after of the second step, so the undos below find no outside
    // change.
    fixture::writeBytes(m_path, version(2));
    m_history.record(m_path, version(0).data(), version(1).data(), 16, "Copy palette 3 to 8");
    m_history.record(m_path, version(1).data(), version(2).data(), 16);
    // The newest step was recorded without a name, so undoName starts empty. redoName is empty
    // because nothing has been undone yet.
    EXPECT_EQ(m_history.undoName(), "");
    EXPECT_EQ(m_history.redoName(), "");
    ASSERT_TRUE(m_history.undo(m_state));
    EXPECT_EQ(m_history.undoName(), "Copy palette 3 to 8");
    ASSERT_TRUE(m_history.undo(m_state));
    EXPECT_EQ(m_history.undoName(), "");
    EXPECT_EQ(m_history.redoName(), "Copy palette 3 to 8");
    ASSERT_TRUE(m_history.redo(m_state));
    EXPECT_EQ(m_history.undoName(), "Copy palette 3 to 8");
    // A new step ends the redo and its name.
    m_history.record(m_path, version(1).data(), version(3).data(), 16, "Null palette");
    EXPECT_EQ(m_history.undoName(), "Null palette");
    EXPECT_EQ(m_history.redoName(), "");
}

}  // namespace
