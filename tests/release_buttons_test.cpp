// The window's "Create default demo sprites" and "Custom demo sprite" handlers. Both buttons stay
// disabled, so the tests run the handlers as the buttons' connections would.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/release_test_folders.h"
#include "tests/window_fixture.h"

namespace {

using fixture::Bytes;
using fixture::WindowTest;
using namespace release_fixture;

using ReleaseButtons = WindowTest;

TEST_F(ReleaseButtons, StandardWritesTheReleaseFilesAndLeavesTheLoadedSheet) {
    const std::string loaded = loadSheet(fixture::makeSheet());
    const Bytes loadedBytes = fixture::readBytes(loaded);
    // The default WorkFolder has a release folder; WorkFolder(false) leaves it out, as the next
    // test's listing of only raw and raw demo shows.
    WorkFolder work;
    // Palette 2 of the demo and palette 13 of the raw sheet carry the changed byte; the release
    // names them hero_S3 and hero_P6, palette 2 plus one and palette 13 minus seven.
    const Bytes demo = withPaletteByte(blankPaletteSheet(), 2, 0, 1);
    const Bytes raw = withPaletteByte(blankPaletteSheet(), 13, 0, 1);
    fixture::writeBytes(work.demo("hero.bmp"), demo);
    fixture::writeBytes(work.raw("hero.bmp"), raw);
    m_state.WorkFolder = work.path();

    m_form->runHandler([this] { m_form->buildDefaultDemos(); });

    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(work.entries("release"), (std::vector<std::string>{"hero_P6.bmp", "hero_S3.bmp"}));
    EXPECT_EQ(fixture::readBytes(work.release("hero_S3.bmp")), expectedSpriteFile(demo, 2));
    EXPECT_EQ(fixture::readBytes(work.release("hero_P6.bmp")), expectedPortraitFile(raw, 13));
    // The build works beside the loaded sheet: the window keeps its path and the file keeps its
    // bytes.
    EXPECT_EQ(m_state.SheetPath, loaded);
    EXPECT_EQ(fixture::readBytes(loaded), loadedBytes);
}

TEST_F(ReleaseButtons, StandardReportsAMissingReleaseFolder) {
    WorkFolder work(false);
    fixture::writeBytes(work.demo("hero.bmp"), fixture::makeSheet());
    fixture::writeBytes(work.raw("hero.bmp"), fixture::makeSheet());
    m_state.WorkFolder = work.path();

    m_form->runHandler([this] { m_form->buildDefaultDemos(); });

    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(
        QString::fromStdString(fixture::shownPath(work.path() + "/release"))))
        << m_messages[0].toStdString();
    // Nothing is created, the release folder included.
    EXPECT_EQ(work.entries(""), (std::vector<std::string>{"raw", "raw demo"}));
}

TEST_F(ReleaseButtons, CustomAfterALoadCarriesTheLoadedHeaderAndColours) {
    const Bytes sheetBytes = fixture::makeSheet();
    loadSheet(sheetBytes);
    fixture::TempFolder work;
    m_state.WorkFolder = work.path();

    m_form->runHandler([this] { m_form->makeCustomDemo(); });

    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    // The header and colour table of the loaded sheet, everything before kPixels, then zeros up to
    // the full sheet size.
    Bytes expected(sheetBytes.begin(), sheetBytes.begin() + kPixels);
    expected.resize(kSheetSize, 0);
    EXPECT_EQ(fixture::readBytes(work.file("demosprite.bmp")), expected);
}

TEST_F(ReleaseButtons, CustomBeforeAnyReadWritesAValidBlankBitmap) {
    fixture::TempFolder work;
    m_state.WorkFolder = work.path();

    m_form->runHandler([this] { m_form->makeCustomDemo(); });

    const Bytes demo = fixture::readBytes(work.file("demosprite.bmp"));
    ASSERT_EQ(demo.size(), kSheetSize);
    EXPECT_EQ(demo[0], 'B');
    EXPECT_EQ(demo[1], 'M');
    EXPECT_EQ(demo[10], 0x36);  // pixel data at 1078
    EXPECT_EQ(demo[11], 0x04);
    // Standard BMP header fields: 40 is the info header's size at byte 14, and 8 is the bits per
    // pixel at byte 28.
    EXPECT_EQ(demo[14], 40);
    EXPECT_EQ(demo[28], 8);
    // From the colour table at byte 54 to the end, every byte is zero: an all-black table and
    // pixels that all use entry 0.
    EXPECT_TRUE(std::all_of(demo.begin() + kTable, demo.end(), [](auto b) { return b == 0; }));
}

TEST_F(ReleaseButtons, CustomReportsAFailedSave) {
    fixture::TempFolder work;
    // A folder that does not exist, so the save into it fails and the message must name the full
    // file path.
    m_state.WorkFolder = work.file("gone");

    m_form->runHandler([this] { m_form->makeCustomDemo(); });

    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QString::fromStdString(work.file("gone/demosprite.bmp"))))
        << m_messages[0].toStdString();
}

TEST_F(ReleaseButtons, ButtonsStayDisabledAndAClickDoesNothing) {
    fixture::TempFolder work;
    m_state.WorkFolder = work.path();
    for (const char* name : {"standard", "Custom"}) {
        auto* button = control<QPushButton>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
        // A disabled button ignores the click, so nothing may appear in the work folder and no
        // message may be shown.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(work.entries().empty());
    EXPECT_TRUE(m_messages.isEmpty());
}

}  // namespace
