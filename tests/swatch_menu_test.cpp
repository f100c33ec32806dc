#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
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

// Export palette N… writes the format of the kind chosen in the dialog, the name's extension
// following it, and says what it wrote.
TEST_F(SwatchMenuTest, ExportWritesTheKindChosenAndSaysWhatItWrote) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextFile = QString::fromStdString(m_folder.file("hero palette 3.pal"));
    m_nextFileFormat = sheet::PaletteFormat::Riff;
    contextMenu("Image2", {20, 60}, QString::fromUtf8("Export palette 3…"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    EXPECT_FALSE(fileExists(m_folder.file("hero palette 3.pal")));
    // A RIFF palette: "RIFF", its size, "PAL data", the chunk's size, version 3, 16 entries of
    // red, green, blue and a flag byte; the colours are palette 3's, entries 32-47.
    const Bytes riff = readBytes(m_folder.file("hero palette 3.riff.pal"));
    ASSERT_EQ(riff.size(), 24u + 64u);
    EXPECT_EQ(std::string(riff.begin(), riff.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(riff.begin() + 8, riff.begin() + 16), "PAL data");
    EXPECT_EQ(riff[22], 16);
    for (int m = 0; m < 16; ++m) {
        const std::size_t at = 24 + 4 * static_cast<std::size_t>(m);
        EXPECT_EQ(riff[at], before[entryAt(32 + m) + 2]) << m;
        EXPECT_EQ(riff[at + 1], before[entryAt(32 + m) + 1]) << m;
        EXPECT_EQ(riff[at + 2], before[entryAt(32 + m)]) << m;
    }
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0], QString::fromUtf8("Palette 3 written to hero palette 3.riff.pal "
                                              "(Microsoft RIFF palette, 16 colours)"));

    // Under a kind of no one format (all palette files, all files) the name's extension decides.
    m_nextFile = QString::fromStdString(m_folder.file("three.gpl"));
    m_nextFileFormat.reset();
    contextMenu("Image2", {20, 60}, QString::fromUtf8("Export palette 3…"));
    const Bytes gimp = readBytes(m_folder.file("three.gpl"));
    EXPECT_EQ(std::string(gimp.begin(), gimp.end()).rfind("GIMP Palette", 0), 0u);
    ASSERT_EQ(m_notices.size(), 2);
    EXPECT_EQ(m_notices[1],
              QString::fromUtf8("Palette 3 written to three.gpl (GIMP palette, 16 colours)"));
    EXPECT_EQ(onDisk(), before);
}

// A short palette file fills the colours from the first one, or from colour 1 when the import
// is asked to keep the background; either way the notice says which colours it took and kept.
TEST_F(SwatchMenuTest, ImportSaysWhatItTookAndCanKeepTheBackground) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    const std::string file = m_folder.file("three.hex");
    const std::string text = "0a0b0c\nd0e0f0\n102030\n";
    writeBytes(file, Bytes(text.begin(), text.end()));
    m_nextFile = QString::fromStdString(file);
    const std::vector<std::vector<std::uint8_t>> bgr = {
        {0x0c, 0x0b, 0x0a}, {0xf0, 0xe0, 0xd0}, {0x30, 0x20, 0x10}};
    const auto importedAt = [&](int first) {
        // Palette 2: entries 16-31.
        Bytes expected = before;
        for (std::size_t e = 0; e < bgr.size(); ++e) {
            for (std::size_t b = 0; b < 3; ++b) {
                expected[entryAt(16 + first + static_cast<int>(e)) + b] = bgr[e][b];
            }
        }
        return expected;
    };

    contextMenu("Image2", {20, 30}, QString::fromUtf8("Import palette 2…"));
    EXPECT_EQ(onDisk(), importedAt(0));
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0].toStdString(),
              "Palette 2 read from three.hex: 3 colours, into colours 0-2; colours 3-15 kept");
    undoKey();
    ASSERT_EQ(onDisk(), before);

    m_nextFirstColour = 1;
    contextMenu("Image2", {20, 30}, QString::fromUtf8("Import palette 2…"));
    EXPECT_EQ(onDisk(), importedAt(1));
    EXPECT_TRUE(shows(importedAt(1)));
    ASSERT_EQ(m_notices.size(), 2);
    EXPECT_EQ(m_notices[1].toStdString(),
              "Palette 2 read from three.hex: 3 colours, into colours 1-3; colour 0 and colours "
              "4-15 kept");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

// The dialogs themselves: the kind picked in the export's is the choice's format, and the
// import's offers to start at colour 1.
TEST_F(SwatchMenuTest, TheDialogsGiveTheKindChosenAndTheImportsStart) {
    const QString typed = QString::fromStdString(m_folder.file("hero palette 3.pal"));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter("Microsoft RIFF palette (*.riff.pal)");
        dialog->selectFile(typed);
        // Public as a QDialog's, and run as the file dialog's own.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto written = ui::askForPaletteFile(m_form.get(), "Export palette 3", typed, true);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->format, sheet::PaletteFormat::Riff);
    EXPECT_EQ(QFileInfo(written->path).fileName(), "hero palette 3.pal");

    const std::string file = m_folder.file("three.hex");
    writeBytes(file, Bytes{'0', '1', '0', '2', '0', '3', '\n'});
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QCheckBox* start = nullptr;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == "Start at colour 1 (keep the background)") {
                start = box;
            }
        }
        ASSERT_NE(start, nullptr);
        start->setChecked(true);
        dialog->selectFile(QString::fromStdString(file));
        // Public as a QDialog's, and run as the file dialog's own.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto read = ui::askForPaletteFile(m_form.get(), "Import palette 3",
                                            QString::fromStdString(m_folder.path()), false);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->firstColour, 1);
    EXPECT_EQ(QFileInfo(read->path).fileName(), "three.hex");
}

TEST_F(SwatchMenuTest, NoMenuBelowTheGrid) {
    loadSheet(makeSheet(), "hero.bmp");
    contextMenu("Image2", {20, 192}, QString::fromUtf8("Export palette 8…"));
    EXPECT_TRUE(m_menus.isEmpty());
}

}  // namespace
