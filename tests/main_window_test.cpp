/*
 * Checks the main window against its design and its handling of files, through WindowTest's
 * window, working state, collected messages and notices, temporary folder and the start folders of
 * the open dialog. Layout tests compare names, captions, geometry, fonts and tab order with fixed
 * tables. Load tests compare grabbed widget images with pictures built from the same bytes. Two
 * parameterised suites run each palette button with the check box either way, and sheets under
 * non-ASCII names or paths deeper than 260 characters, comparing the written file with bytes built
 * by fixture helpers. Error tests expect exactly one message and an unchanged file, state and
 * view.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"
#include "tests/window_fixture.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using fixture::Bytes;
using fixture::WindowTest;

// The designed controls: name, caption, place in the client area (Image1: in Panel1), enabled.
struct ControlRow {
    const char* name;
    const char* caption;
    // Relative to the parent: the form's client area for every row here.
    QRect place;
    bool enabled;
};

// A function-local static, built on first use and shared by the caption and size tests.
const std::vector<ControlRow>& buttonRows() {
    static const std::vector<ControlRow> rows = {
        {"Load", "Load a spritesheet", {8, 8, 256, 25}, true},
        {"Button10", "Null palette", {376, 8, 120, 24}, true},
        {"palette1", "Switch to palettes 1-9", {376, 32, 120, 24}, true},
        {"palette2", "Switch to palettes 2-10", {376, 56, 120, 24}, true},
        {"palette3", "Switch to palettes 3-11", {376, 80, 120, 24}, true},
        {"palette4", "Switch to palettes 4-12", {376, 104, 120, 24}, true},
        {"palette5", "Switch to palettes 5-13", {376, 128, 120, 24}, true},
        {"palette6", "Switch to palettes 6-14", {376, 152, 120, 24}, true},
        {"palette7", "Switch to palettes 7-15", {376, 176, 120, 24}, true},
        {"palette8", "Switch to palettes 8-16", {376, 200, 120, 24}, true},
        {"Button8", "Revert to old tavrel", {280, 232, 153, 25}, true},
        {"Button9", "Convert to new tavrel", {440, 232, 153, 25}, true},
        {"standard", "Create default demo sprites", {280, 264, 153, 25}, false},
        {"Custom", "Custom demo sprite", {440, 264, 153, 25}, false},
    };
    return rows;
}

using MainWindow = WindowTest;

TEST_F(MainWindow, WindowHasItsTitleAndFixedClientSize) {
    EXPECT_EQ(m_form->objectName(), "Form1");
    EXPECT_EQ(m_form->windowTitle(), "Spritesheet Editor Beta");
    // Equal minimum and maximum sizes fix the window at 601 × 529.
    EXPECT_EQ(m_form->size(), QSize(601, 529));
    EXPECT_EQ(m_form->minimumSize(), QSize(601, 529));
    EXPECT_EQ(m_form->maximumSize(), QSize(601, 529));
}

TEST_F(MainWindow, ButtonsHaveTheirCaptionsPlacesAndStates) {
    for (const ControlRow& row : buttonRows()) {
        SCOPED_TRACE(row.name);
        auto* button = control<QPushButton>(row.name);
        ASSERT_NE(button, nullptr);
        // Each button is a direct child of the form, so `place` is in client coordinates.
        EXPECT_EQ(button->parentWidget(), m_form.get());
        EXPECT_EQ(button->text(), row.caption);
        EXPECT_EQ(button->geometry(), row.place);
        EXPECT_EQ(button->isEnabled(), row.enabled);
    }
}

TEST_F(MainWindow, PanelsImagesLabelsAndCheckBoxSitWhereDesigned) {
    auto* panel = control<QFrame>("Panel1");
    ASSERT_NE(panel, nullptr);
    // 256 × 488, the sheet's size, so Image1 at the panel's origin shows the sheet at one to one.
    EXPECT_EQ(panel->geometry(), QRect(8, 32, 256, 488));

    auto* view = control<QLabel>("Image1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), panel);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 256, 488));

    auto* left = control<ui::SwatchPanel>("Image2");
    auto* right = control<ui::SwatchPanel>("Image3");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->geometry(), QRect(280, 32, 96, 193));
    EXPECT_EQ(right->geometry(), QRect(496, 32, 96, 193));

    auto* box = control<QCheckBox>("CheckBox1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Old tavrel portrait palette");
    EXPECT_EQ(box->geometry(), QRect(272, 504, 145, 17));
    EXPECT_TRUE(box->isEnabled());
    // Starts unticked, in the new layout.
    EXPECT_FALSE(box->isChecked());

    // Labels size themselves to their caption from their designed corner, 13 pixels high.
    const struct {
        const char* name;
        const char* caption;
        QPoint corner;
    } labels[] = {{"Label1", "Spritesheet", {304, 16}}, {"Label2", "Portait", {528, 16}}};
    for (const auto& row : labels) {
        SCOPED_TRACE(row.name);
        auto* label = control<QLabel>(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.caption);
        EXPECT_EQ(label->pos(), row.corner);
        EXPECT_EQ(label->height(), 13);
    }
}

TEST_F(MainWindow, EveryCaptionShowsWholeInItsControl) {
    for (const ControlRow& row : buttonRows()) {
        SCOPED_TRACE(row.name);
        auto* button = control<QPushButton>(row.name);
        // A size hint no larger than the button means the caption is not cut off.
        const QSize wanted = button->sizeHint();
        EXPECT_LE(wanted.width(), button->width());
        EXPECT_LE(wanted.height(), button->height());
    }
    auto* box = control<QCheckBox>("CheckBox1");
    EXPECT_LE(box->sizeHint().width(), box->width());
    EXPECT_LE(box->fontMetrics().height(), box->height());
    for (const char* name : {"Label1", "Label2"}) {
        SCOPED_TRACE(name);
        auto* label = control<QLabel>(name);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
        // Neither label runs into the swatch panel or palette button beside it.
        EXPECT_LE(label->geometry().right(), name == std::string("Label1") ? 375 : 600);
    }
}

TEST_F(MainWindow, UsesTheDesignedFaceOrItsArialMetricStandIn) {
    const QFontInfo face(control<QPushButton>("palette8")->font());
    // Either family passes, but the pixel size must be 11.
    EXPECT_TRUE(face.family() == "MS Sans Serif" || face.family() == "Liberation Sans")
        << face.family().toStdString();
    EXPECT_EQ(face.pixelSize(), 11);
}

TEST_F(MainWindow, TabOrderFollowsTheDesign) {
    EXPECT_EQ(fixture::focusChainOrder(*m_form), fixture::designedTabOrder());
}

TEST_F(MainWindow, StartsEmptyBlackAndWhiteWithWorkFolderSet) {
    EXPECT_EQ(m_state.WorkFolder,
              fixture::shownPath(std::filesystem::current_path().generic_string()));
    EXPECT_TRUE(m_state.SheetPath.empty());
    EXPECT_TRUE(m_messages.isEmpty());

    // Before any load the panel is all black, and both swatch surfaces and Image2's own grab are
    // all white at 96 × 193.
    const QImage panel = fixture::grabbed(control<QWidget>("Panel1"));
    QImage black(256, 488, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(panel, black);

    QImage white(96, 193, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(control<ui::SwatchPanel>("Image2")->surface(), white);
    EXPECT_EQ(control<ui::SwatchPanel>("Image3")->surface(), white);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Image2")), white);
}

TEST_F(MainWindow, LoadedSheetFillsThePanelAtOneToOne) {
    const Bytes bytes = fixture::makeSheet();
    const std::string path = loadSheet(bytes);

    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(m_state.SheetPath, path);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(bytes));
    // The first swatch of each panel shows entry 0 (Image2) or entry 128 (Image3).
    EXPECT_EQ(control<ui::SwatchPanel>("Image2")->surface().pixel(0, 0),
              fixture::entryColour(bytes, 0));
    EXPECT_EQ(control<ui::SwatchPanel>("Image3")->surface().pixel(0, 0),
              fixture::entryColour(bytes, 128));
}

// A 20 × 10 PNG is read without a message and drawn at the top left; the rest of the 256 × 488
// panel stays black.
TEST_F(MainWindow, SmallPictureSitsTopLeftOnBlack) {
    QImage small(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            small.setPixel(x, y, qRgb(10 * x, 20 * y, 200));
        }
    }
    const std::string path = m_folder.file("small.png");
    ASSERT_TRUE(small.save(QString::fromStdString(path), "PNG"));
    loadFile(path);

    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    QImage expected(256, 488, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            expected.setPixel(x, y, small.pixel(x, y));
        }
    }
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), expected);
}

TEST_F(MainWindow, AFirstLoadStartsInDocumentsThenInTheLastFolderUsedAndMovesTheCurrentFolder) {
    const std::string atStart = fixture::shownPath(QDir::currentPath().toStdString());
    // Started as the Start menu starts it, in the program's own folder.
    const std::string program = m_folder.file("Sheetpal");
    for (const char* inside : {"LICENSES", "platforms", "styles"}) {
        std::filesystem::create_directories(program + "/" + inside);
    }
    QDir::setCurrent(QString::fromStdString(program));
    std::filesystem::create_directory(m_folder.file("sub"));
    // An empty choice cancels the dialog: this first Load opens the dialog and loads nothing.
    m_nextChoice.reset();
    click("Load");
    loadSheet(fixture::makeSheet(), "sub/a.bmp");
    loadSheet(fixture::makeSheet(), "b.bmp");

    // Three dialogs: the cancelled one, sub/a.bmp and b.bmp. The first two start in Documents, or
    // in the home folder when Documents is no folder; the third starts in sub, the folder of the
    // last load.
    ASSERT_EQ(m_startFolders.size(), 3);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(QFileInfo(m_startFolders[0]).canonicalFilePath(),
              QFileInfo(first).canonicalFilePath());
    EXPECT_NE(QFileInfo(m_startFolders[0]).canonicalFilePath(),
              QFileInfo(QString::fromStdString(program)).canonicalFilePath());
    EXPECT_EQ(QFileInfo(m_startFolders[1]).canonicalFilePath(),
              QFileInfo(first).canonicalFilePath())
        << "a cancelled load uses no folder";
    EXPECT_EQ(QFileInfo(m_startFolders[2]).canonicalFilePath(),
              QFileInfo(QString::fromStdString(m_folder.file("sub"))).canonicalFilePath());
    // After loading b.bmp the current folder is the folder b.bmp lies in.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(QString::fromStdString(m_folder.path())).canonicalFilePath());
    // The work folder is the one of the start and stays so.
    EXPECT_EQ(m_state.WorkFolder, atStart);
}

TEST_F(MainWindow, CancellingTheLoadChangesNothing) {
    const Bytes bytes = fixture::makeSheet();
    const std::string path = loadSheet(bytes);
    const QImage view = fixture::grabbed(control<QWidget>("Panel1"));
    const QImage swatches = control<ui::SwatchPanel>("Image2")->surface();
    const QString folder = QDir::currentPath();

    // Cancelling after a load must keep the path, the view, the swatches and the current folder.
    m_nextChoice.reset();
    click("Load");

    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_state.SheetPath, path);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), view);
    EXPECT_EQ(control<ui::SwatchPanel>("Image2")->surface(), swatches);
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(MainWindow, FileThatIsNoPictureIsReportedAndLeavesEverythingAsItWas) {
    const Bytes bytes = fixture::makeSheet();
    const std::string path = loadSheet(bytes);
    const QImage view = fixture::grabbed(control<QWidget>("Panel1"));
    const QImage swatches = control<ui::SwatchPanel>("Image3")->surface();

    const std::string text = m_folder.file("notes.bmp");
    fixture::writeBytes(text, Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    loadFile(text);

    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QString::fromStdString(text)))
        << m_messages[0].toStdString();
    EXPECT_EQ(m_state.SheetPath, path);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), view);
    EXPECT_EQ(control<ui::SwatchPanel>("Image3")->surface(), swatches);

    // The window goes on working.
    click("palette2");
    EXPECT_EQ(m_messages.size(), 1);
}

// Files that neither the bitmap reader nor the platform's can show are refused in Sheetpal's
// words, with what the file is and the way out, never in the platform reader's.
TEST_F(MainWindow, AFileNoReaderCanShowIsRefusedInSheetpalsWords) {
    Bytes sevenBits = fixture::makeSheet();
    // Offset 28 of a BMP header holds the bits per pixel; 7 is no depth the reader takes.
    fixture::setLe16(sevenBits, 28, 7);
    Bytes badSignature = fixture::makeSheet();
    // The second byte breaks the "BM" signature.
    badSignature[1] = 'X';
    Bytes noise(100);
    // A fixed pseudo-random sequence, the top byte of each state, so the noise is the same on
    // every run.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    // The first byte 'Q' rules out a "BM" start.
    noise[0] = 'Q';
    const std::string notAPicture =
        ": not a picture Sheetpal can show: it is no bitmap (it does not start with \"BM\") nor a "
        "picture of another known format; load a 256 × 488 sheet, or save the picture again as a "
        "BMP file";
    struct Case {
        const char* name;
        const Bytes& bytes;
        std::string words;
    };
    const Case cases[] = {
        {"seven.bmp", sevenBits,
         ": cannot be read as a 256 × 488 bitmap: 7 bits per pixel; 1, 4, 8, 24 and 32 can be "
         "read; save it again from the program that made it as an uncompressed 8-bit BMP, or "
         "load another file"},
        {"signature.bmp", badSignature, notAPicture},
        {"noise.bmp", noise, notAPicture},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        const std::string path = m_folder.write(c.name, c.bytes);
        loadFile(path);
        ASSERT_EQ(m_messages.size(), 1) << c.name;
        // Each message is the path followed by the exact words, so no text from the platform's
        // reader can appear.
        EXPECT_EQ(m_messages[0].toStdString(), path + c.words) << c.name;
    }
}

// A bitmap of another size is named by its size, in the window's notice as in sheetpal-cli info.
TEST_F(MainWindow, APictureOfAnotherSizeIsNamedByItsSize) {
    QImage small(128, 128, QImage::Format_Indexed8);
    small.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
    small.fill(1);
    const std::string path = m_folder.file("small.bmp");
    ASSERT_TRUE(small.save(QString::fromStdString(path), "BMP"));
    loadFile(path);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    // A readable picture of another size is shown without an error message, but with one notice.
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0].toStdString(),
              "small.bmp is shown as it is, but it is not a 256 × 488 8-bit sheet (a 128 × 128 "
              "picture, not a 256 × 488 sheet): edits will refuse it");
}

TEST_F(MainWindow, ShowingAgainRefreshesTheSwatchesOnceASheetIsLoaded) {
    const Bytes bytes = fixture::makeSheet();
    loadSheet(bytes);
    m_form->hide();
    Bytes changed = bytes;
    // Palette entry 0 is stored blue, green, red at bytes 54-56, so the swatch must read
    // qRgb(0x33, 0x22, 0x11) once the window is shown again.
    changed[54] = 0x11, changed[55] = 0x22, changed[56] = 0x33;
    fixture::writeBytes(m_state.SheetPath, changed);
    m_form->show();
    EXPECT_EQ(control<ui::SwatchPanel>("Image2")->surface().pixel(0, 0), qRgb(0x33, 0x22, 0x11));
}

// Each palette button and the null palette, with the check box either way.
struct PaletteCase {
    const char* button;
    int sprite;    // palette number 1-16
    int portrait;  // palette number 1-16
    bool oldLayout;
};

// Lets googletest name a failing case by its button and layout.
void PrintTo(const PaletteCase& c, std::ostream* out) {
    *out << c.button << (c.oldLayout ? " ticked" : " unticked");
}

// `before` with every pixel on palette `sprite` (numbered 1-16), except the portrait block
// (stored rows 0-31, or 200-231 in the old layout; columns 80-127) on palette `portrait`.
Bytes switchedPalettes(const Bytes& before, int sprite, int portrait, bool oldLayout) {
    // The fixture takes 0-based palette indexes and the block's first stored row: 200 for the old
    // layout, 0 for the new.
    return fixture::withPalettesOn(before, sprite - 1, portrait - 1, oldLayout ? 200 : 0);
}

class PaletteButtons : public WindowTest, public testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteButtons, SetSpriteAndPortraitPalettesOfTheFile) {
    const PaletteCase& c = GetParam();
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);
    if (c.oldLayout) {
        click("CheckBox1");
    }
    // A single click from the unticked start gives the wanted layout.
    ASSERT_EQ(control<QCheckBox>("CheckBox1")->isChecked(), c.oldLayout);
    click(c.button);
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    const Bytes expected = switchedPalettes(before, c.sprite, c.portrait, c.oldLayout);
    const Bytes after = fixture::readBytes(path);
    EXPECT_EQ(after.size(), before.size());
    // EXPECT_TRUE on == keeps googletest from printing two 126006-byte vectors when they differ.
    EXPECT_TRUE(after == expected);
    // The view follows the file.
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(expected));
}

// paletteN puts the sprites on palette N and the portrait on N + 8; Button10 puts both on palette
// 1. Test names end in _old or _new after the check box.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, PaletteButtons,
    testing::Values(PaletteCase{"palette1", 1, 9, false}, PaletteCase{"palette2", 2, 10, false},
                    PaletteCase{"palette2", 2, 10, true}, PaletteCase{"palette3", 3, 11, false},
                    PaletteCase{"palette4", 4, 12, true}, PaletteCase{"palette5", 5, 13, false},
                    PaletteCase{"palette6", 6, 14, true}, PaletteCase{"palette7", 7, 15, false},
                    PaletteCase{"palette8", 8, 16, true}, PaletteCase{"palette8", 8, 16, false},
                    PaletteCase{"Button10", 1, 1, false}, PaletteCase{"Button10", 1, 1, true}),
    [](const testing::TestParamInfo<PaletteCase>& param) {
        return std::string(param.param.button) + (param.param.oldLayout ? "_old" : "_new");
    });

// Where a sheet may lie: under a name outside ASCII, or in a folder whose path is longer than
// the 260 characters of Windows' MAX_PATH.
struct SheetPlace {
    std::string name;
    std::string fileName;  // UTF-8
    bool deep;
    friend void PrintTo(const SheetPlace& c, std::ostream* os) { *os << c.name; }
};

class SheetPlaces : public WindowTest, public testing::WithParamInterface<SheetPlace> {};

TEST_P(SheetPlaces, ASheetThereIsLoadedShownAndEdited) {
    std::string folder = m_folder.path();
    // Appends 41-character segments until the folder path is over 300 characters, creating each
    // level on the way.
    while (GetParam().deep && folder.size() <= 300) {
        folder += "/a folder with a long name of forty chars";
        fixture::makeFolder(folder);
    }
    const std::string path = fixture::shownPath(folder + "/" + GetParam().fileName);
    const Bytes before = fixture::makeSheet();
    // Through the file layer, which reaches past MAX_PATH where the standard streams do not.
    sheet::FileLayer files;
    files.writeFileSafely(path, before.data(), before.size());

    loadFile(path);
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(m_state.SheetPath, path);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(before));

    click("palette3");
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    // One byte more than the sheet is read, so a longer file would show in the size after the
    // resize to the bytes actually read.
    Bytes after(before.size() + 1);
    after.resize(files.readFile(path, sheet::OpenMode::ReadOnly, after.data(), after.size()));
    EXPECT_TRUE(after == switchedPalettes(before, 3, 11, false));
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(after));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, SheetPlaces,
                         testing::Values(SheetPlace{"accented", "h\xc3\xa9ros.bmp", false},
                                         SheetPlace{"cjk", "\xe7\xb2\xbe\xe7\x81\xb5.bmp", false},
                                         SheetPlace{"deep_folder", "h\xc3\xa9ros.bmp", true}),
                         fixture::CaseName());

TEST_F(MainWindow, ConvertAndRevertMoveThePortraitBandAndTheViewFollows) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);

    // Button9 moves the portrait band to the new layout, and Button8 brings it back to the
    // original bytes exactly; the view follows each time.
    click("Button9");
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    const Bytes converted = fixture::readBytes(path);
    EXPECT_TRUE(converted == fixture::withBandMoved(before, true));
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(converted));

    click("Button8");
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    const Bytes reverted = fixture::readBytes(path);
    EXPECT_TRUE(reverted == before);
    EXPECT_EQ(fixture::grabbed(control<QWidget>("Panel1")), fixture::expectedPicture(before));
}

TEST_F(MainWindow, EditsWithoutASheetReportItAndWriteNothing) {
    // With the temporary folder as the current folder, the empty folder afterwards shows that no
    // edit wrote a file there.
    QDir::setCurrent(QString::fromStdString(m_folder.path()));
    for (const char* button :
         {"palette1", "palette5", "palette8", "Button10", "Button8", "Button9"}) {
        SCOPED_TRACE(button);
        m_messages.clear();
        click(button);
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_EQ(m_messages[0], "No spritesheet is loaded");
    }
    EXPECT_TRUE(m_folder.entries().empty());
    EXPECT_TRUE(m_state.SheetPath.empty());
}

TEST_F(MainWindow, FailedEditReportsTheFileAndLeavesItAsItWas) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);
    // A sheet removed after loading: the edit reports the path and must not create the file again.
    std::filesystem::remove(path);
    click("palette3");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QString::fromStdString(path)))
        << m_messages[0].toStdString();
    EXPECT_FALSE(fixture::fileExists(path));

    // A file that is not a Sheet is refused and stays as it was.
    const Bytes shortFile(5000, 0x41);
    fixture::writeBytes(path, shortFile);
    click("Button9");
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_TRUE(fixture::readBytes(path) == shortFile);
}

}  // namespace
