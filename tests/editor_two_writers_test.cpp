// The editor beside another writer of its sheet: a save that lands while one of its edits is being
// written is taken as the outside change it is, and said so; the editor and the command line
// editing one sheet at once lose nothing of each other's; a sheet another Sheetpal holds is
// refused.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sheet/edit_definitions.h"
#include "sheet/palette_index.h"
#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/undo_actions.h"
#include "ui/window/tform1.h"

namespace {

using namespace fixture;

const QString kChangedWords = QStringLiteral(
    "hero.bmp was changed by another program while this edit was being written; nothing was "
    "written: make the edit again if you still want it.");
const QString kBusyWords =
    QStringLiteral("hero.bmp is being changed by another Sheetpal; try again");

// Saves `bytes` over `path` as many programs save: a new file renamed over the old.
void saveByRename(const std::string& path, const Bytes& bytes) {
    writeBytes(path + ".other", bytes);
    std::filesystem::rename(path + ".other", path);
}

// The window's step that another program's save cuts across.
struct CutStep {
    const char* name;
    // Clicks before the step: none, or an edit, or an edit and its undo.
    int editsBefore;
    bool undoBefore;
    // The keys of the step; none for a click of a palette button.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const CutStep& c, std::ostream* os) { *os << c.name; }
};

class SaveDuringAStep : public FeatureTest, public testing::WithParamInterface<CutStep> {};

TEST_P(SaveDuringAStep, IsTakenAsTheOutsideChangeItIsAndSaidSoAfterItShows) {
    const CutStep& step = GetParam();
    loadSheet(makeSheet(), "hero.bmp");
    for (int i = 0; i < step.editsBefore; ++i) {
        click("palette3");
    }
    if (step.undoBefore) {
        undoKey();
    }
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();

    const Bytes theirs = otherSheet();
    int saves = 0;
    m_state.Files.beforeReplace([&](const std::string& path) {
        if (path == m_path && saves++ == 0) {
            saveByRename(m_path, theirs);
        }
    });
    // What the window shows when it says so.
    bool shownWhenSaid = false;
    m_form->setErrorReporter([&](const QString& message) {
        m_messages << message;
        shownWhenSaid = m_form->document().bytes() == theirs && shows(theirs);
    });
    if (step.key == Qt::Key_unknown) {
        click("palette5");
    } else {
        keys(step.key, step.modifiers);
    }

    EXPECT_EQ(saves, 1);
    EXPECT_EQ(onDisk(), theirs);
    EXPECT_EQ(m_form->document().bytes(), theirs);
    EXPECT_TRUE(shows(theirs));
    EXPECT_EQ(m_messages, QStringList{kChangedWords});
    EXPECT_TRUE(shownWhenSaid);
    const sheet::UndoHistory& history = feature<ui::UndoActions>().history();
    EXPECT_EQ(history.undoName(), "Changed by another program");
    EXPECT_FALSE(history.canRedo());
    // The edit was not made again: the file stays as the other program saved it, and the undo
    // of its step brings back the bytes the window had.
    m_state.Files.beforeReplace(nullptr);
    undoKey();
    EXPECT_NE(onDisk(), theirs);
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SaveDuringAStep,
    testing::Values(CutStep{"AnEditFromAButton", 0, false, Qt::Key_unknown, Qt::NoModifier},
                    CutStep{"AnUndo", 1, false, Qt::Key_Z, Qt::ControlModifier},
                    CutStep{"ARedo", 1, true, Qt::Key_Y, Qt::ControlModifier}),
    CaseName());

using EditorBesideTheCommandLine = FeatureTest;

// The window swaps among palettes 9-12 while sheetpal-cli runs swap among palettes 1-4, each run
// a process of its own, one after another: the two never touch each other's palettes, so however
// their turns fall, the sheet ends as every swap of both made one after the other.
TEST_F(EditorBesideTheCommandLine, LoseNoneOfEachOthersEdits) {
    loadSheet(makeSheet(), "hero.bmp");
    constexpr int kCliRuns = 4;
    // Palette numbers, as the command line and the window name them: a cycle of three swaps.
    const std::vector<std::pair<int, int>> cliSwaps{{1, 2}, {2, 3}, {3, 4}};
    const std::vector<std::pair<int, int>> windowSwaps{{9, 10}, {10, 11}, {11, 12}};
    Bytes expected = makeSheet();
    int windowEdits = 0;
    const auto windowEdit = [&] {
        const auto [a, b] = windowSwaps[static_cast<std::size_t>(windowEdits) % windowSwaps.size()];
        m_form->document().apply(sheet::edits::swapPalettes(sheet::PaletteIndex::fromNumber(a),
                                                            sheet::PaletteIndex::fromNumber(b)));
        expected = withPalettesSwapped(std::move(expected), a - 1, b - 1);
        ++windowEdits;
    };
    for (int run = 0; run < kCliRuns; ++run) {
        const auto [a, b] = cliSwaps[static_cast<std::size_t>(run) % cliSwaps.size()];
        QProcess cli;
        cli.start(QString::fromUtf8(SHEETPAL_CLI),
                  {QStringLiteral("swap-palettes"), QString::number(a), QString::number(b),
                   QString::fromStdString(m_path)});
        ASSERT_TRUE(cli.waitForStarted()) << cli.errorString().toStdString();
        // The window edits for as long as the run goes on, once at least.
        do {
            windowEdit();
        } while (!cli.waitForFinished(0));
        ASSERT_EQ(cli.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        expected = withPalettesSwapped(std::move(expected), a - 1, b - 1);
    }
    EXPECT_EQ(onDisk(), expected) << windowEdits << " edits of the window";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

using SheetHeldByAnotherSheetpal = FeatureTest;

TEST_F(SheetHeldByAnotherSheetpal, RefusesTheEditAndLeavesTheFile) {
    loadSheet(makeSheet(), "hero.bmp");
    QProcess holder;
    holder.start(QString::fromUtf8(SHEETPAL_LOCK_HOLDER), {QString::fromStdString(m_path)});
    ASSERT_TRUE(holder.waitForStarted()) << holder.errorString().toStdString();
    // The helper says when it holds the lock.
    for (int i = 0; i < 3000 && !std::filesystem::exists(m_path + ".held"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(m_path + ".held"));
    m_state.Files.setLockWait(std::chrono::milliseconds(200));

    click("palette3");
    EXPECT_EQ(m_messages, QStringList{kBusyWords});
    EXPECT_EQ(onDisk(), makeSheet());
    EXPECT_EQ(m_form->document().bytes(), makeSheet());
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());

    writeBytes(m_path + ".release", Bytes{1});
    EXPECT_TRUE(holder.waitForFinished());
    // Given back, the sheet is edited again.
    click("palette3");
    EXPECT_NE(onDisk(), makeSheet());
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join("\n").toStdString();
}

}  // namespace
