/*
 * Drives the real editor window through the fixture's clicks, drags, key presses and context
 * menus, and checks the undo and redo actions against the bytes of the file on disk after every
 * step. Each test loads a generated sheet with loadSheet, makes edits, and compares onDisk() with
 * states captured along the way. m_messages collects every message the window would show, so an
 * empty list means no step failed. The actions are reached through feature<ui::UndoActions>(),
 * which also gives their enabled state and their texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/window/tform1.h"

namespace {

using namespace fixture;

using UndoActionsTest = FeatureTest;

// states[k] is the file after edit k, and states[0] is the loaded sheet, so undoing edit k must
// land on states[k - 1] and redoing it on states[k].
TEST_F(UndoActionsTest, UndoAndRedoRestoreTheExactBytesOfMixedEdits) {
    loadSheet(makeSheet(), "hero.bmp");
    std::vector<Bytes> states{onDisk()};

    click("palette3");
    states.push_back(onDisk());
    // Drag palette 3 onto palette 8.
    QTest::mousePress(panel("Image2"), Qt::LeftButton, {}, {40, 50});
    QTest::mouseRelease(panel("Image2"), Qt::LeftButton, {}, {40, 170});
    states.push_back(onDisk());
    click("Button9");
    states.push_back(onDisk());
    // m_nextColour is set before the double-click so that the colour edit it starts gets this
    // value. Image3's cell 37 is entry 128 + 37 = 165, and 165 = 10 × 16 + 5 is colour 5 of
    // palette 11.
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));
    states.push_back(onDisk());
    // Exporting palette 2 to p.act leaves the sheet as it is, so only the import of p.act into
    // palette 13 makes a step, and one state is pushed for the pair.
    m_nextFile = QString::fromStdString(m_folder.file("p.act"));
    contextMenu("Image2", {10, 30}, QString::fromUtf8("Export palette 2…"));
    contextMenu("Image3", {10, 100}, QString::fromUtf8("Import palette 13…"));
    states.push_back(onDisk());
    click("Button10");
    states.push_back(onDisk());
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    // Each edit must change the file. An edit that changed nothing would be no step, and the undo
    // loop below would then be one short.
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_NE(states[k], states[k - 1]) << "edit " << k << " changed nothing";
    }

    const std::size_t last = states.size() - 1;
    // The undos run from the newest edit down: undo number k turns states[k] back into states[k -
    // 1].
    for (std::size_t k = last; k > 0; --k) {
        undoKey();
        ASSERT_EQ(onDisk(), states[k - 1]) << "after undoing edit " << k;
    }
    // With nothing left to undo, one more Ctrl+Z must leave the file as loaded and add no message;
    // the final check confirms there is none.
    EXPECT_TRUE(shows(states[0]));
    undoKey();
    EXPECT_EQ(onDisk(), states[0]);

    // Odd k redoes with Ctrl+Y and even k with Ctrl+Shift+Z, so each key is used three times for
    // the six edits.
    for (std::size_t k = 1; k <= last; ++k) {
        // Both redo keys work.
        keys(k % 2 ? Qt::Key_Y : Qt::Key_Z,
             k % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(onDisk(), states[k]) << "after redoing edit " << k;
    }
    EXPECT_TRUE(shows(states[last]));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(UndoActionsTest, UndoRefusesAndForgetsAfterAnOutsideChange) {
    loadSheet(makeSheet(), "hero.bmp");
    click("palette2");
    click("Button9");
    // outside is the current file with one byte of entry 7 inverted (x ^ 0xFF turns 0x12 into
    // 0xED). It is written straight to m_path, as another program would write it.
    Bytes outside = onDisk();
    outside[entryAt(7)] ^= 0xFF;
    writeBytes(m_path, outside);

    undoKey();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("changed by another program"))
        << m_messages[0].toStdString();
    EXPECT_EQ(onDisk(), outside);
    // The history is gone, and both actions with it.
    EXPECT_FALSE(feature<ui::UndoActions>().undoAction()->isEnabled());
    EXPECT_FALSE(feature<ui::UndoActions>().redoAction()->isEnabled());
    // With both actions disabled, Ctrl+Z and Ctrl+Y do nothing: no second message appears and the
    // outside bytes stay.
    undoKey();
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(onDisk(), outside);
}

TEST_F(UndoActionsTest, TheDocumentTellsEveryEditAndEveryWriteWithTheFilesBytes) {
    loadSheet(makeSheet(), "hero.bmp");
    std::vector<std::pair<Bytes, Bytes>> edited;
    std::vector<Bytes> written;
    // edited passes the whole file before and after as two pointers with one shared size; they are
    // copied into Bytes at once so the test keeps its own bytes. written passes the bytes the
    // document wrote.
    QObject::connect(&m_form->document(), &ui::LoadedSheet::edited,
                     [&](const std::uint8_t* before, const std::uint8_t* after, std::size_t size) {
                         edited.emplace_back(Bytes(before, before + size),
                                             Bytes(after, after + size));
                     });
    QObject::connect(&m_form->document(), &ui::LoadedSheet::written,
                     [&](const Bytes& bytes) { written.push_back(bytes); });

    const Bytes loaded = onDisk();
    click("palette3");
    const Bytes afterEdit = onDisk();
    undoKey();
    keys(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();

    // One edit; an undo and a redo write the file too, but are no edits.
    ASSERT_EQ(edited.size(), 1U);
    EXPECT_EQ(edited[0].first, loaded);
    EXPECT_EQ(edited[0].second, afterEdit);
    // There are three writes, in order: the edit (afterEdit), the undo (loaded again) and the redo
    // (afterEdit again).
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[0], afterEdit);
    EXPECT_EQ(written[1], loaded);
    EXPECT_EQ(written[2], afterEdit);
    EXPECT_EQ(onDisk(), afterEdit);
}

TEST_F(UndoActionsTest, LoadingStartsAnEmptyHistory) {
    loadSheet(makeSheet(), "hero.bmp");
    click("palette5");
    const Bytes edited = onDisk();
    // Loading the same path again starts a fresh history. The Ctrl+Z after it finds nothing to
    // undo, so the file keeps the edit.
    loadFile(m_path);
    undoKey();
    EXPECT_EQ(onDisk(), edited);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(UndoActionsTest, TheActionsCarryTheStandardKeysAndFollowTheHistory) {
    QAction* undo = feature<ui::UndoActions>().undoAction();
    QAction* redo = feature<ui::UndoActions>().redoAction();
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(m_form->actions().contains(undo));
    EXPECT_TRUE(m_form->actions().contains(redo));
    // Every platform binding for Undo and Redo must be on the actions. Ctrl+Z, Ctrl+Y and
    // Ctrl+Shift+Z are then checked by name, so they hold even where the standard bindings lack
    // them.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Undo)) {
        EXPECT_TRUE(undo->shortcuts().contains(key)) << key.toString().toStdString();
    }
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        EXPECT_TRUE(redo->shortcuts().contains(key)) << key.toString().toStdString();
    }
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));

    // {undo enabled, redo enabled} after each step.
    const auto enabled = [&] { return std::pair(undo->isEnabled(), redo->isEnabled()); };
    // Before any load there is no history, and a load on its own adds no step.
    EXPECT_EQ(enabled(), std::pair(false, false)) << "at start";
    loadSheet(makeSheet(), "hero.bmp");
    EXPECT_EQ(enabled(), std::pair(false, false)) << "after the load";
    click("palette3");
    click("Button9");
    EXPECT_EQ(enabled(), std::pair(true, false)) << "after two edits";
    undoKey();
    EXPECT_EQ(enabled(), std::pair(true, true)) << "after one undo";
    undoKey();
    EXPECT_EQ(enabled(), std::pair(false, true)) << "after two undos";
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(enabled(), std::pair(true, true)) << "after a redo";
    // One step (Button9) is waiting to be redone here; the new edit on palette4 drops it, so redo
    // turns off.
    click("palette4");
    EXPECT_EQ(enabled(), std::pair(true, false)) << "a new edit ends the redo";
    loadFile(m_path);
    EXPECT_EQ(enabled(), std::pair(false, false)) << "after loading again";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

// Each command names its step, and the name goes from undo to redo and back with it.
TEST_F(UndoActionsTest, TheActionsNameTheStepOfEachCommand) {
    loadSheet(makeSheet(), "hero.bmp");
    const auto& actions = feature<ui::UndoActions>();
    EXPECT_EQ(actions.undoAction()->text(), "Undo");
    // Each Step pairs a command run through the UI with the name it must leave on the undo action.
    struct Step {
        std::function<void()> command;
        QString name;
    };
    const std::vector<Step> steps = {
        {[&] { click("palette3"); }, "Switch to palettes 3-11"},
        {[&] { click("Button10"); }, "Null palette"},
        {[&] { click("Button9"); }, "Convert to new tavrel"},
        {[&] {
             QTest::mousePress(panel("Image2"), Qt::LeftButton, {}, {40, 50});
             QTest::mouseRelease(panel("Image2"), Qt::LeftButton, {}, {40, 170});
         },
         "Copy palette 3 to 8"},
        {[&] {
             // The press at y 0 and the Ctrl-held release at y 30 swap palettes 9 and 10 instead
             // of copying one onto the other.
             QTest::mousePress(panel("Image3"), Qt::LeftButton, {}, {40, 0});
             QTest::mouseRelease(panel("Image3"), Qt::LeftButton, Qt::ControlModifier, {40, 30});
         },
         "Swap palettes 9 and 10"},
        {[&] {
             m_nextColour = QColor(0x3A, 0x7F, 0xC2);
             QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));
         },
         "Set colour 5 of palette 11"},
        {[&] {
             m_nextFile = QString::fromStdString(m_folder.file("p.act"));
             contextMenu("Image2", {10, 30}, QString::fromUtf8("Export palette 2…"));
             contextMenu("Image3", {10, 100}, QString::fromUtf8("Import palette 13…"));
         },
         "Import palette 13"},
    };
    for (const Step& step : steps) {
        step.command();
        EXPECT_EQ(actions.undoAction()->text(), "Undo " + step.name);
    }
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    // The loop walks back from the last step. Before each undo the undo text names step k - 1;
    // after it, the redo text names the same step.
    for (std::size_t k = steps.size(); k > 0; --k) {
        EXPECT_EQ(actions.undoAction()->text(), "Undo " + steps[k - 1].name);
        undoKey();
        EXPECT_EQ(actions.redoAction()->text(), "Redo " + steps[k - 1].name);
    }
    // Once every step is undone, the undo action's text is the bare "Undo".
    EXPECT_EQ(actions.undoAction()->text(), "Undo");
}

}  // namespace
