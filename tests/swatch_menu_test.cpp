#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using namespace fixture;

using SwatchMenuTest = FeatureTest;

TEST_F(SwatchMenuTest, SwatchMenuExportsAndImportsAPaletteAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextFile = QString::fromStdString(m_folder.file("three.gpl"));
    // Palette 3 lies in pixel rows 48-71 of Image2.
    contextMenu("Image2", {20, 60}, QString::fromUtf8("Export palette 3…"));
    ASSERT_EQ(m_menus.size(), 1);
    EXPECT_EQ(m_menus[0], QString::fromUtf8("Export palette 3… | Import palette 3… | "
                                            "New variant of palette 3… | Swap with palette… | "
                                            "Copy palette 3 to"));
    EXPECT_EQ(m_fileAsked, QStringList{"Export palette 3 (write)"});
    ASSERT_TRUE(fileExists(m_folder.file("three.gpl")));
    EXPECT_EQ(onDisk(), before);

    // Palette 12 lies in pixel rows 72-95 of Image3.
    contextMenu("Image3", {90, 72}, QString::fromUtf8("Import palette 12…"));
    EXPECT_EQ(m_fileAsked.last(), "Import palette 12 (read)");
    Bytes expected = before;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            expected[entryAt(176 + m) + b] = before[entryAt(32 + m) + b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();

    undoKey();
    EXPECT_EQ(onDisk(), before);
}

TEST_F(SwatchMenuTest, ARefusedPaletteFileIsReportedAndChangesNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const std::string file = m_folder.file("short.pal");
    const std::string text = "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 5 6\r\n";
    writeBytes(file, Bytes(text.begin(), text.end()));
    m_nextFile = QString::fromStdString(file);
    contextMenu("Image2", {20, 20}, QString::fromUtf8("Import palette 1…"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0].toStdString(),
              file +
                  ": line 3 says it holds 3 colours but 2 follow; make the count 2, or export "
                  "the palette again");
    EXPECT_EQ(onDisk(), before);
}

TEST_F(SwatchMenuTest, AShortPaletteFileFillsTheFirstColoursAndKeepsTheRest) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const std::string file = m_folder.file("two.hex");
    const std::string text = "0a0b0c\nd0e0f0\n";
    writeBytes(file, Bytes(text.begin(), text.end()));
    m_nextFile = QString::fromStdString(file);
    contextMenu("Image2", {20, 20}, QString::fromUtf8("Import palette 1…"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    // Entries 0 and 1 get blue, green, red; the other fourteen colours are kept.
    Bytes expected = before;
    const std::vector<std::vector<std::uint8_t>> bgr = {{0x0c, 0x0b, 0x0a}, {0xf0, 0xe0, 0xd0}};
    for (std::size_t e = 0; e < bgr.size(); ++e) {
        for (std::size_t b = 0; b < 3; ++b) {
            expected[entryAt(static_cast<int>(e)) + b] = bgr[e][b];
        }
    }
    EXPECT_EQ(onDisk(), expected);
}

// The file dialogs offer all palette formats together, then each format of the core's list with
// the extension a typed name takes, then all files.
TEST(PaletteFileFilters, OfferEveryFormatTheCoreWrites) {
    const std::vector<ui::PaletteFileFilter> filters = ui::paletteFileFilters();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const ui::PaletteFileFilter& filter : filters) {
        seen.emplace_back(filter.name.toStdString(), filter.suffix.toStdString());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Palette files (*.pal *.riff.pal *.gpl *.act *.txt *.hex)", "pal"},
        {"JASC-PAL (*.pal)", "pal"},
        {"Microsoft RIFF palette (*.riff.pal)", "riff.pal"},
        {"GIMP palette (*.gpl)", "gpl"},
        {"Adobe colour table (*.act)", "act"},
        {"Paint.NET palette (*.txt)", "txt"},
        {"Lospec hex list (*.hex)", "hex"},
        {"All files (*)", ""}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SwatchMenuTest, NoMenuBelowTheGrid) {
    loadSheet(makeSheet(), "hero.bmp");
    contextMenu("Image2", {20, 192}, QString::fromUtf8("Export palette 8…"));
    EXPECT_TRUE(m_menus.isEmpty());
}

}  // namespace
