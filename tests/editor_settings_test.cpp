/*
 * Tests that the editor's settings keep the check box, the recent sheets, the window place and the
 * variant board's zoom and vision from one run to the next. A store that is unreadable or holds
 * nonsense must fall back to defaults. The unit tests build an EditorSettings over an INI file in
 * the test's own folder. The window tests close the fixture's form, build a new TForm1 on a fresh
 * WorkingState and read back what it shows. They go through the default QSettings store the window
 * uses.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/window_fixture.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/editor/editor_settings.h"
#include "ui/window/remembered_state.h"

namespace {

using namespace fixture;

// A store of its own in the test's folder, as an INI file.
class EditorSettingsTest : public WindowTest {
protected:
    // Each call opens a new EditorSettings over the named file, so two calls with one name share a
    // store only through what reached the disk.
    std::unique_ptr<ui::EditorSettings> settings(const std::string& name = "store.ini") const {
        return std::make_unique<ui::EditorSettings>(
            std::make_unique<QSettings>(storePath(name), QSettings::IniFormat));
    }
    QString storePath(const std::string& name = "store.ini") const {
        return QString::fromStdString(m_folder.file(name));
    }
    // Writes a sheet from makeSheet under the test folder and returns its path, so the recent list
    // holds files that exist.
    QString sheet(const std::string& name) const {
        return QString::fromStdString(m_folder.write(name, makeSheet()));
    }
    // The check box is found by its object name CheckBox1; findChild returns null if no child has
    // that name.
    QCheckBox* box(const ui::TForm1& window) const {
        return window.findChild<QCheckBox*>("CheckBox1");
    }
};

TEST_F(EditorSettingsTest, KeepsTheCheckBoxTheRecentSheetsAndThePlaceFromOneStoreToTheNext) {
    std::vector<QString> sheets;
    // Ten sheets, more than the list keeps: the expected list below holds eight.
    for (int i = 0; i < 10; ++i) {
        sheets.push_back(sheet("s" + std::to_string(i) + ".bmp"));
    }
    {
        // Kept in a scope of its own, so this EditorSettings and its QSettings are destroyed,
        // writing their changes to the file, before read opens it.
        const auto written = settings();
        EXPECT_FALSE(written->oldPortraitLayout());
        EXPECT_TRUE(written->recentSheets().isEmpty());
        EXPECT_FALSE(written->windowPlace().has_value());
        // Defaults of an empty store: zoom 1 and Normal vision.
        EXPECT_EQ(written->boardZoom(), 1);
        EXPECT_EQ(written->boardVision(), sheet::Vision::Normal);
        written->setOldPortraitLayout(true);
        written->setWindowPlace({120, 40});
        written->setBoardZoom(6);
        written->setBoardVision(sheet::Vision::Deuteranopia, 0.6);
        for (const QString& path : sheets) {
            written->addRecentSheet(path);
        }
        // Loaded again, a sheet moves to the front, once.
        written->addRecentSheet(sheets[5]);
    }
    const auto read = settings();
    EXPECT_TRUE(read->oldPortraitLayout());
    EXPECT_EQ(read->windowPlace(), QPoint(120, 40));
    EXPECT_EQ(read->boardZoom(), 6);
    EXPECT_EQ(read->boardVision(), sheet::Vision::Deuteranopia);
    EXPECT_DOUBLE_EQ(read->boardSeverity(), 0.6);
    // Worked order: s0 to s9 added leave the newest eight, s9 down to s2. Adding s5 again moves it
    // to the front without a duplicate, giving s5, s9, s8, s7, s6, s4, s3, s2.
    EXPECT_EQ(read->recentSheets(), (QStringList{sheets[5], sheets[9], sheets[8], sheets[7],
                                                 sheets[6], sheets[4], sheets[3], sheets[2]}));
    // A sheet gone since is left out.
    std::filesystem::remove(sheets[9].toStdString());
    // The same read object now gives seven, so whether a file exists is checked when the list is
    // asked for, not when the store was opened.
    EXPECT_EQ(read->recentSheets().size(), 7);
    EXPECT_FALSE(read->recentSheets().contains(sheets[9]));
}

TEST_F(EditorSettingsTest, ABrokenOrNonsensicalStoreGivesTheDefaults) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case goes to a file named after it. The binary case passes an explicit length of 9
    // because its text holds a NUL byte.
    const std::vector<Case> cases = {
        {"binary garbage", std::string("\x00\xff\xfe[\x01=\x02\n\x80", 9)},
        {"values of the wrong kind",
         "[window]\noldPortraitLayout=banana\nplace=@Rect(1 2 3 4)\n[recent]\nsheets=@Invalid()\n"},
        {"a file cut short", "[window]\nplace=@Point(1\n[recent]\nsheets=\"/no/such\n[win"},
        {"a board out of its range", "[variantBoard]\nzoom=9\nvision=purple\nseverity=2.5\n"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.what) + ".ini";
        writeBytes(storePath(name).toStdString(), Bytes(c.text.begin(), c.text.end()));
        const auto read = settings(name);
        // Every getter must give its default, not a partly parsed value. The last case has zoom 9,
        // an unknown vision name and severity 2.5.
        EXPECT_FALSE(read->oldPortraitLayout()) << c.what;
        EXPECT_TRUE(read->recentSheets().isEmpty()) << c.what;
        EXPECT_FALSE(read->windowPlace().has_value()) << c.what;
        EXPECT_EQ(read->boardZoom(), 1) << c.what;
        EXPECT_EQ(read->boardVision(), sheet::Vision::Normal) << c.what;
        EXPECT_DOUBLE_EQ(read->boardSeverity(), 1.0) << c.what;
        // Setting values over it works, and never throws.
        read->setOldPortraitLayout(true);
        EXPECT_TRUE(read->oldPortraitLayout()) << c.what;
    }
}

TEST_F(EditorSettingsTest, TheWindowStartsAsItWasLeft) {
    const QString hero = sheet("hero.bmp");
    loadFile(hero.toStdString());
    click("CheckBox1");
    ASSERT_TRUE(box(*m_form)->isChecked());
    m_form->move(120, 40);
    // The expected place is what pos() reports after the move, not the point asked for.
    const QPoint place = m_form->pos();
    m_form->close();
    // The first form is closed and destroyed before a new TForm1 is built, and the new one reads
    // what the first left in the store.
    m_form.reset();

    sheet::WorkingState state;
    ui::TForm1 again(state);
    EXPECT_TRUE(box(again)->isChecked());
    // Remembered in Qt's form, with forward slashes, as the settings held it before.
    EXPECT_EQ(featureOf<ui::RememberedState>(again).recentSheets(),
              QStringList{QDir::fromNativeSeparators(hero)});
    EXPECT_EQ(again.pos(), place);
    // Unticked, it starts unticked.
    box(again)->setChecked(false);
    again.close();
    ui::TForm1 third(state);
    EXPECT_FALSE(box(third)->isChecked());
}

TEST_F(EditorSettingsTest, TheVariantBoardOpensAsItWasLeft) {
    // Zoom and vision are set through the board itself, and the new window's board must come back
    // with them.
    ui::VariantBoard& board = feature<ui::ShowVariants>().board();
    EXPECT_EQ(board.zoom(), 1);
    board.setZoom(4);
    board.setVision(sheet::Vision::Protanopia, 0.5);
    m_form->close();
    m_form.reset();

    sheet::WorkingState state;
    ui::TForm1 again(state);
    ui::VariantBoard& reopened = featureOf<ui::ShowVariants>(again).board();
    EXPECT_EQ(reopened.zoom(), 4);
    EXPECT_EQ(reopened.vision(), sheet::Vision::Protanopia);
    EXPECT_DOUBLE_EQ(reopened.severity(), 0.5);
}

TEST_F(EditorSettingsTest, TheWindowStartsAsTodayOverABrokenStore) {
    m_form.reset();
    // A default QSettings names the store the window reads, so the garbage written there is what
    // the next TForm1 meets. Its folder may not exist yet, hence create_directories.
    const QString file = QSettings().fileName();
    std::filesystem::create_directories(std::filesystem::path(file.toStdString()).parent_path());
    const std::string garbage = "\x01\x02[[[\nrecent/sheets=\xff\xfe\n";
    writeBytes(file.toStdString(), Bytes(garbage.begin(), garbage.end()));

    sheet::WorkingState state;
    QStringList messages;
    ui::TForm1 window(state);
    // Messages are collected so the test can require that a broken store is never reported to the
    // user.
    window.setErrorReporter([&](const QString& message) { messages << message; });
    window.show();
    EXPECT_FALSE(box(window)->isChecked());
    EXPECT_TRUE(featureOf<ui::RememberedState>(window).recentSheets().isEmpty());
    // A real mouse click checks that the box still works over the broken store.
    QTest::mouseClick(box(window), Qt::LeftButton);
    EXPECT_TRUE(box(window)->isChecked());
    window.close();
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
