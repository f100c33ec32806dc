/*
 * Drives the editor window through its added features with Qt Test. It covers undo and redo of
 * palette and colour edits checked against the exact bytes on disk, the colour dialog on a swatch
 * double click, and tooltips on the swatch panels and the sheet view. It also covers palette files
 * from a swatch context menu, loading by drag and drop or Ctrl+O, and reloading when another
 * program changes the sheet. The fixture replaces the colour dialog, the palette file dialog and
 * the context menu with lambdas that record what they were asked and answer with preset members.
 * Results are read back from disk and from what the window draws.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_additions.h"
#include "swatch_panel.h"
#include "window_fixture.h"

namespace {

using fixture::Bytes;

// Expectations below use the layout's numbers directly, not the code's constants.
std::size_t entryAt(int entry) {
    // Each colour entry is four bytes after the 54-byte header, stored blue, green, red, then one
    // more byte; entry 165 starts at 714.
    return 54 + 4 * static_cast<std::size_t>(entry);
}

// The pixel byte shown at picture position (x, y): stored row 487 - y.
std::uint8_t pixelAt(const Bytes& bytes, int x, int y) {
    // Rows are stored bottom-up, so picture row 0 is stored row 487, and (120, 45) reads offset
    // 1078 + 256 * 442 + 120.
    return bytes[1078 + 256 * static_cast<std::size_t>(487 - y) + static_cast<std::size_t>(x)];
}

// The middle of the cell that shows entry 128 * panel + i.
QPoint cellCentre(int i) {
    // Cells are 12 pixels square, 8 to a row, so i = 37 gives column 5, row 4, centre (66, 54).
    // Sixteen rows make each panel 192 pixels high, and each palette fills two rows, 24 pixels.
    return {12 * (i % 8) + 6, 12 * (i / 8) + 6};
}

// Waits, handling events, until `done` holds; false if it never does within a generous limit.
bool eventually(const std::function<bool()>& done) {
    // Waits at most 250 times for 20 ms, about five seconds, then makes one last check.
    for (int i = 0; i < 250 && !done(); ++i) {
        QTest::qWait(20);
    }
    return done();
}

// The editor window with its dialogs answered by the test: the colour dialog picks
// m_nextColour, the palette file dialogs pick m_nextFile, a context menu picks the action whose
// text is m_pick.
class EditorAdditionsTest : public fixture::WindowTest {
protected:
    EditorAdditionsTest() {
        // Each chooser records its question and returns the preset answer; an empty m_nextColour
        // acts as a cancelled colour dialog.
        additions().setColourChooser([this](QWidget*, const QColor& initial, const QString& title) {
            m_colourAsked << title;
            m_initialColours.push_back(initial);
            return m_nextColour;
        });
        additions().setPaletteFileChooser(
            [this](QWidget*, const QString& title, const QString&, bool forWriting) {
                m_fileAsked << title + (forWriting ? " (write)" : " (read)");
                return m_nextFile;
            });
        // Returns nullptr when no action has the text m_pick, so the menu picks nothing.
        additions().setMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
            QStringList texts;
            QAction* picked = nullptr;
            for (QAction* action : menu.actions()) {
                texts << action->text();
                if (action->text() == m_pick) {
                    picked = action;
                }
            }
            m_menus << texts.join(" | ");
            return picked;
        });
        // The window is made active before any key clicks are sent to it.
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    ui::EditorAdditions& additions() {
        return *m_form->findChild<ui::EditorAdditions*>(QStringLiteral("EditorAdditions"));
    }
    ui::SwatchPanel* panel(const char* name) const { return control<ui::SwatchPanel>(name); }
    QLabel* sheetView() const { return control<QLabel>("Image1"); }

    Bytes onDisk() const { return fixture::readBytes(m_path); }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(m_form.get(), key, modifiers);
    }
    void undoKey() { keys(Qt::Key_Z, Qt::ControlModifier); }

    // What the window shows for `bytes`: the sheet view and both swatch panels.
    bool shows(const Bytes& bytes) const {
        // The sheet view must match the expected picture, and every cell centre of both panels
        // must show its entry's colour: Image2 shows entries 0 to 127, Image3 entries 128 to 255.
        if (fixture::grabbed(sheetView()) != fixture::expectedPicture(bytes)) {
            return false;
        }
        for (int i = 0; i < 128; ++i) {
            const QPoint at = cellCentre(i);
            if (panel("Image2")->surface().pixel(at) != fixture::entryColour(bytes, i) ||
                panel("Image3")->surface().pixel(at) != fixture::entryColour(bytes, 128 + i)) {
                return false;
            }
        }
        return true;
    }

    // Right-clicks a swatch panel at `point` and picks the action with the text `pick`.
    void contextMenu(const char* name, QPoint point, const QString& pick) {
        m_pick = pick;
        QWidget* target = panel(name);
        // A synthetic mouse context event reaches the menu runner above instead of showing a real
        // menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
        QApplication::sendEvent(target, &event);
    }

    QString toolTipAt(QWidget* widget, QPoint point) {
        QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
        // Where there is nothing to name the event is left for the widget's parent.
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    void drop(const QString& path) {
        // Both events only point to this data, so it is deleted after they have been sent.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(300, 400);
        // The window must accept the drag on entering before the drop is sent.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the window does not take the drag";
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        // Lets any work queued by the drop run before the test checks the result.
        QCoreApplication::processEvents();
        delete data;
    }

    std::string m_path = m_folder.file("hero.bmp");
    std::optional<QColor> m_nextColour;
    std::vector<QColor> m_initialColours;
    QStringList m_colourAsked;
    std::optional<QString> m_nextFile;
    QStringList m_fileAsked;
    QString m_pick;
    QStringList m_menus;
};

// --- Undo and redo -----------------------------------------------------------------------------

TEST_F(EditorAdditionsTest, UndoAndRedoRestoreTheExactBytesOfMixedEdits) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    // states[k] holds the bytes after edit k, and states[0] those loaded.
    std::vector<Bytes> states{onDisk()};

    click("palette3");
    states.push_back(onDisk());
    // Drag palette 3 onto palette 8.
    QTest::mousePress(panel("Image2"), Qt::LeftButton, {}, {40, 50});
    // (40, 50) is cell 35, entry 35, in palette 3; (40, 170) is cell 115, in palette 8, since
    // palette = entry / 16 + 1.
    QTest::mouseRelease(panel("Image2"), Qt::LeftButton, {}, {40, 170});
    states.push_back(onDisk());
    click("Button9");
    states.push_back(onDisk());
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));
    states.push_back(onDisk());
    m_nextFile = QString::fromStdString(m_folder.file("p.act"));
    // Export changes no sheet bytes, so the export and the import share one recorded state. In
    // Image2, (10, 30) lies in palette 2, and Image3 at (10, 100) is entry 192, palette 13.
    contextMenu("Image2", {10, 30}, QString::fromUtf8("Export palette 2…"));
    contextMenu("Image3", {10, 100}, QString::fromUtf8("Import palette 13…"));
    states.push_back(onDisk());
    click("Button10");
    states.push_back(onDisk());
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    // Each edit must change the file, or the undo checks below could pass without undoing
    // anything.
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_NE(states[k], states[k - 1]) << "edit " << k << " changed nothing";
    }

    const std::size_t last = states.size() - 1;
    for (std::size_t k = last; k > 0; --k) {
        undoKey();
        ASSERT_EQ(onDisk(), states[k - 1]) << "after undoing edit " << k;
    }
    EXPECT_TRUE(shows(states[0]));
    // An undo with no history left must leave the file alone.
    undoKey();
    EXPECT_EQ(onDisk(), states[0]);

    // Each redo uses Ctrl+Y for odd k and Ctrl+Shift+Z for even k.
    for (std::size_t k = 1; k <= last; ++k) {
        // Both redo keys work.
        keys(k % 2 ? Qt::Key_Y : Qt::Key_Z,
             k % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(onDisk(), states[k]) << "after redoing edit " << k;
    }
    EXPECT_TRUE(shows(states[last]));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(EditorAdditionsTest, UndoRefusesAndForgetsAfterAnOutsideChange) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    click("palette2");
    click("Button9");
    Bytes outside = onDisk();
    // This is another program's write: the blue byte of entry 7 flipped in place.
    outside[entryAt(7)] ^= 0xFF;
    fixture::writeBytes(m_path, outside);

    undoKey();
    // The undo is refused with one message, and the file stays as the other program left it.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("changed by another program"))
        << m_messages[0].toStdString();
    EXPECT_EQ(onDisk(), outside);
    // The history is gone.
    undoKey();
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(onDisk(), outside);
}

TEST_F(EditorAdditionsTest, LoadingStartsAnEmptyHistory) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    click("palette5");
    const Bytes edited = onDisk();
    // Reloading the same file clears the history, so the undo that follows changes nothing.
    loadFile(m_path);
    undoKey();
    EXPECT_EQ(onDisk(), edited);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

// --- One colour --------------------------------------------------------------------------------

TEST_F(EditorAdditionsTest, DoubleClickSetsExactlyThreeBytesAsOneUndoStep) {
    const Bytes before = fixture::makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextColour = QColor(0x3A, 0x7F, 0xC2);
    // Image3 cell 37 is entry 165: palette 11, colour 5.
    QTest::mouseDClick(panel("Image3"), Qt::LeftButton, {}, cellCentre(37));

    ASSERT_EQ(m_colourAsked, QStringList{"Palette 11, colour 5 (entry 165)"});
    EXPECT_EQ(m_initialColours.at(0).rgb(), fixture::entryColour(before, 165));
    const Bytes after = onDisk();
    const std::size_t at = entryAt(165);
    // Only the three colour bytes change, stored blue first; the fourth byte of the entry is left
    // alone.
    EXPECT_EQ(fixture::differingOffsets(before, after),
              (std::vector<std::size_t>{at, at + 1, at + 2}));
    EXPECT_EQ(after[at], 0xC2);
    EXPECT_EQ(after[at + 1], 0x7F);
    EXPECT_EQ(after[at + 2], 0x3A);
    EXPECT_EQ(panel("Image3")->surface().pixel(cellCentre(37)), qRgb(0x3A, 0x7F, 0xC2));
    EXPECT_TRUE(shows(after));

    // The colour change is a single undo step.
    undoKey();
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(shows(before));
}

TEST_F(EditorAdditionsTest, CancellingTheColourDialogWritesNothing) {
    const Bytes before = fixture::makeSheet();
    loadSheet(before, "hero.bmp");
    // An empty answer cancels the dialog.
    m_nextColour.reset();
    QTest::mouseDClick(panel("Image2"), Qt::LeftButton, {}, cellCentre(0));
    EXPECT_EQ(m_colourAsked.size(), 1);
    EXPECT_EQ(onDisk(), before);
    // The cancelled edit left no undo step, so undoing changes nothing.
    undoKey();
    EXPECT_EQ(onDisk(), before);
}

// --- Tooltips ----------------------------------------------------------------------------------

std::string swatchText(const Bytes& bytes, int entry) {
    // The hex colour is written red, green, blue, the reverse of the stored order.
    char text[80];
    const std::size_t at = entryAt(entry);
    std::snprintf(text, sizeof text, "Palette %d, colour %d (entry %d): #%02X%02X%02X",
                  entry / 16 + 1, entry % 16, entry, bytes[at + 2], bytes[at + 1], bytes[at]);
    return text;
}

TEST_F(EditorAdditionsTest, SwatchTooltipsNameTheEntryAndItsColour) {
    const Bytes bytes = fixture::makeSheet();
    loadSheet(bytes, "hero.bmp");
    struct Case {
        const char* panel;
        QPoint point;
        int entry;
    };
    // (87, 51) is column 7, row 4, which is cell 39. (95, 191) is the last cell, 127, which is
    // entry 255 in Image3.
    for (const Case c :
         {Case{"Image2", {0, 0}, 0}, Case{"Image2", {87, 51}, 39}, Case{"Image2", {95, 191}, 127},
          Case{"Image3", {0, 0}, 128}, Case{"Image3", {95, 191}, 255}}) {
        SCOPED_TRACE(std::string(c.panel) + " entry " + std::to_string(c.entry));
        EXPECT_EQ(toolTipAt(panel(c.panel), c.point).toStdString(), swatchText(bytes, c.entry));
    }
    // Checks the format once more against a literal string.
    EXPECT_EQ(swatchText(bytes, 39), "Palette 3, colour 7 (entry 39): #FB1127");
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 192}), QString()) << "row 192 is no cell";
}

TEST_F(EditorAdditionsTest, SheetViewTooltipNamesThePixelUnderThePointer) {
    const Bytes bytes = fixture::makeSheet();
    loadSheet(bytes, "hero.bmp");
    for (const QPoint p : {QPoint(120, 45), QPoint(0, 0), QPoint(255, 487), QPoint(80, 300)}) {
        // A pixel byte's high nibble is the palette minus one and its low nibble the colour.
        const std::uint8_t pixel = pixelAt(bytes, p.x(), p.y());
        const std::string expected = "x " + std::to_string(p.x()) + ", y " + std::to_string(p.y()) +
                                     ": palette " + std::to_string(pixel / 16 + 1) + ", colour " +
                                     std::to_string(pixel % 16);
        EXPECT_EQ(toolTipAt(sheetView(), p).toStdString(), expected);
    }
}

TEST_F(EditorAdditionsTest, SheetViewTooltipOfAKnownPixel) {
    // Picture position (120, 45) is stored row 442; palette 2, colour 11 is pixel byte 0x1B.
    Bytes bytes = fixture::makeUniformSheet(0x00);
    bytes[1078 + 256 * 442 + 120] = 0x1B;
    loadSheet(bytes, "hero.bmp");
    EXPECT_EQ(toolTipAt(sheetView(), {120, 45}), "x 120, y 45: palette 2, colour 11");
    // The neighbouring pixel keeps the uniform 0x00, which is palette 1, colour 0.
    EXPECT_EQ(toolTipAt(sheetView(), {121, 45}), "x 121, y 45: palette 1, colour 0");
}

TEST_F(EditorAdditionsTest, NoTooltipsWithoutASheet) {
    // No sheet is loaded in this test, so neither widget shows a tooltip.
    EXPECT_EQ(toolTipAt(sheetView(), {120, 45}), QString());
    EXPECT_EQ(toolTipAt(panel("Image2"), {10, 10}), QString());
}

// --- Palette files from the swatch menu --------------------------------------------------------

TEST_F(EditorAdditionsTest, SwatchMenuExportsAndImportsAPaletteAsOneUndoStep) {
    const Bytes before = fixture::makeSheet();
    loadSheet(before, "hero.bmp");
    m_nextFile = QString::fromStdString(m_folder.file("three.gpl"));
    // Palette 3 lies in pixel rows 48-71 of Image2.
    contextMenu("Image2", {20, 60}, QString::fromUtf8("Export palette 3…"));
    ASSERT_EQ(m_menus.size(), 1);
    // Each menu holds an export and an import action for the palette under the point.
    EXPECT_EQ(m_menus[0], QString::fromUtf8("Export palette 3… | Import palette 3…"));
    EXPECT_EQ(m_fileAsked, QStringList{"Export palette 3 (write)"});
    ASSERT_TRUE(fixture::fileExists(m_folder.file("three.gpl")));
    // Export writes the palette file and leaves the sheet as it was.
    EXPECT_EQ(onDisk(), before);

    // Palette 12 lies in pixel rows 72-95 of Image3.
    contextMenu("Image3", {90, 72}, QString::fromUtf8("Import palette 12…"));
    EXPECT_EQ(m_fileAsked.last(), "Import palette 12 (read)");
    // Entries 176 to 191 take the colour bytes of palette 3's entries 32 to 47 through the
    // exported file, and the fourth byte of each entry keeps its value.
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

TEST_F(EditorAdditionsTest, ARefusedPaletteFileIsReportedAndChangesNothing) {
    const Bytes before = fixture::makeSheet();
    loadSheet(before, "hero.bmp");
    const std::string file = m_folder.file("short.pal");
    // A text palette file that lists only two colours.
    const std::string text = "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n";
    fixture::writeBytes(file, Bytes(text.begin(), text.end()));
    m_nextFile = QString::fromStdString(file);
    contextMenu("Image2", {20, 20}, QString::fromUtf8("Import palette 1…"));
    ASSERT_EQ(m_messages.size(), 1);
    // The message names the file and the colour count, and nothing is written.
    EXPECT_EQ(m_messages[0].toStdString(), file + ": holds only 2 colours; a palette needs 16");
    EXPECT_EQ(onDisk(), before);
}

TEST_F(EditorAdditionsTest, NoMenuBelowTheGrid) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    // Row 192 is below the 16 rows of cells, so no menu is built and the runner is never called.
    contextMenu("Image2", {20, 192}, QString::fromUtf8("Export palette 8…"));
    EXPECT_TRUE(m_menus.isEmpty());
}

// --- Opening a sheet ---------------------------------------------------------------------------

TEST_F(EditorAdditionsTest, ADroppedFileLoadsLikeTheLoadCommand) {
    const Bytes bytes = fixture::makeSheet();
    fixture::writeBytes(m_path, bytes);
    drop(QString::fromStdString(m_path));
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_TRUE(shows(bytes));
    // A drop also makes the file's folder the current directory.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(QString::fromStdString(m_path)).absolutePath());
    EXPECT_TRUE(m_startFolders.isEmpty()) << "a drop asks for no file";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(EditorAdditionsTest, ADroppedNonPictureFailsAsTheLoadCommandDoes) {
    const Bytes bytes = fixture::makeSheet();
    loadSheet(bytes, "hero.bmp");
    const std::string junk = m_folder.file("notes.bmp");
    fixture::writeBytes(junk, Bytes{'h', 'e', 'l', 'l', 'o'});

    // The load command's message is the reference that the drop must repeat.
    loadFile(junk);
    ASSERT_EQ(m_messages.size(), 1);
    drop(QString::fromStdString(junk));
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages[1], m_messages[0]);
    EXPECT_EQ(m_state.SheetPath, m_path) << "the loaded sheet stays";
    EXPECT_TRUE(shows(bytes));
}

TEST_F(EditorAdditionsTest, CtrlORunsTheLoadCommand) {
    const Bytes bytes = fixture::makeSheet();
    fixture::writeBytes(m_path, bytes);
    // m_nextChoice is the file the fixture's open dialog returns; a single entry in m_startFolders
    // shows the dialog was asked once.
    m_nextChoice = QString::fromStdString(m_path);
    keys(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_startFolders.size(), 1);
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_TRUE(shows(bytes));
}

// --- The file watch ----------------------------------------------------------------------------

// A sheet unlike makeSheet in its pixels and its colours.
Bytes otherSheet() {
    // Every pixel is 0x35, and entry e gets blue 255 - e, green 3 * e wrapped to a byte, and red
    // 0x40.
    Bytes bytes = fixture::makeUniformSheet(0x35);
    for (int e = 0; e < 256; ++e) {
        bytes[entryAt(e)] = static_cast<std::uint8_t>(255 - e);
        bytes[entryAt(e) + 1] = static_cast<std::uint8_t>(e * 3);
        bytes[entryAt(e) + 2] = 0x40;
    }
    return bytes;
}

TEST_F(EditorAdditionsTest, AnOutsideWriteReloadsTheViewAndTheSwatches) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    const Bytes outside = otherSheet();
    fixture::writeBytes(m_path, outside);
    // The watch reacts asynchronously, so the test polls with eventually.
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(EditorAdditionsTest, TheWatchSurvivesOurOwnWriteBacks) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    // Each edit puts a new file in the sheet's place.
    click("palette4");
    click("Button9");
    // The watch must still follow the path after the edits have replaced the file.
    const Bytes outside = otherSheet();
    fixture::writeBytes(m_path, outside);
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
}

TEST_F(EditorAdditionsTest, AnOutsideRenameOverTheSheetReloadsToo) {
    loadSheet(fixture::makeSheet(), "hero.bmp");
    const Bytes outside = otherSheet();
    // Writes beside the sheet and renames over it, replacing the file rather than writing into it.
    const std::string temp = m_folder.file("hero.bmp.new");
    fixture::writeBytes(temp, outside);
    std::filesystem::rename(temp, m_path);
    EXPECT_TRUE(eventually([&] { return shows(outside); }));
}

}  // namespace
