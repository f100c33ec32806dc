/*
 * Tests the swatch panel, a fixed 96 by 193 surface of 128 twelve-pixel cells, eight to a row and
 * sixteen rows deep, with a white strip below the grid at pixel row 192. A panel built with 0
 * shows colour-table entries 0-127 and one built with 8 shows entries 128-255. Its static geometry
 * maps a point to a cell and to a palette row of 24 pixel rows (16 entries). It draws from a BMP
 * colour table of blue, green, red and reserved bytes at offset 54, and it reports mouse presses
 * and releases as signals. The window tests then check that a press on one palette row and a
 * release on another copy that palette's 64 bytes in the file and redraw both panels from the
 * file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "tests/window_fixture.h"
#include "ui/swatches/swatch_panel.h"

namespace {

using fixture::Bytes;
using fixture::WindowTest;

// The surface of a panel nothing has been drawn on: 96 is eight cells of 12, and 193 is sixteen
// cells of 12 plus the one white pixel row that belongs to no cell.
QImage whitePanel() {
    QImage white(96, 193, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

// Equal minimum and maximum sizes mean the layout can never stretch the panel, so the fixed cell
// geometry always matches what is shown.
TEST(SwatchPanel, StartsWhiteAtItsFixedSize) {
    ui::SwatchPanel panel(0);
    EXPECT_EQ(panel.size(), QSize(96, 193));
    EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
    EXPECT_EQ(panel.surface(), whitePanel());
}

// Every pixel of the surface is compared, so a cell that spills into a neighbour or onto row 192
// fails. For example, i = 61 gives the square at x 60-71, y 84-95; 7 and 8 check the end of a row
// and the wrap to the next.
TEST(SwatchPanel, DrawingACellColoursExactlyItsTwelveByTwelveSquare) {
    for (int i : {0, 7, 8, 61, 127}) {
        SCOPED_TRACE(i);
        ui::SwatchPanel panel(8);
        panel.drawCell(i, qRgb(1, 2, 3));
        const QRect cell(12 * (i % 8), 12 * (i / 8), 12, 12);
        for (int y = 0; y < 193; ++y) {
            for (int x = 0; x < 96; ++x) {
                const QRgb want = cell.contains(x, y) ? qRgb(1, 2, 3) : qRgb(255, 255, 255);
                ASSERT_EQ(panel.surface().pixel(x, y), want) << x << "," << y;
            }
        }
    }
}

// Cell 3 spans x 36-47 and cell 4 spans x 48-59, so (36, 0) is cell 3's first pixel and (59, 11)
// is cell 4's last. Redrawing cell 3 must leave cell 4 alone.
TEST(SwatchPanel, KeepsWhatWasDrawnUntilDrawnOver) {
    ui::SwatchPanel panel(0);
    panel.drawCell(3, qRgb(9, 9, 9));
    panel.drawCell(4, qRgb(7, 7, 7));
    panel.drawCell(3, qRgb(5, 5, 5));
    EXPECT_EQ(panel.surface().pixel(36, 0), qRgb(5, 5, 5));
    EXPECT_EQ(panel.surface().pixel(59, 11), qRgb(7, 7, 7));
}

// The palette row is y div 24 and the cell is (y div 12) * 8 + x div 12. For example, (40, 50)
// gives row 2 and cell 4 * 8 + 3 = 35. Any point with x outside 0-95 or y outside 0-191, including
// the white row 192, maps to nothing.
TEST(SwatchPanel, MapsPointsToPaletteRowsCellsAndEntriesInsideTheGridOnly) {
    const ui::SwatchPanel sprites(0);
    const ui::SwatchPanel portraits(8);
    // Cell (row div 12) * 8 + (column div 12); the right panel's cells show entries 128-255.
    const struct {
        QPoint at;
        std::optional<int> row;
        std::optional<int> cell;
    } cases[] = {
        {{0, 0}, 0, 0},
        {{11, 11}, 0, 0},
        {{12, 0}, 0, 1},
        {{95, 0}, 0, 7},
        {{0, 12}, 0, 8},
        {{95, 23}, 0, 15},
        {{0, 24}, 1, 16},
        {{40, 50}, 2, 35},
        {{50, 50}, 2, 36},
        {{95, 191}, 7, 127},
        {{96, 0}, std::nullopt, std::nullopt},
        {{0, 192}, std::nullopt, std::nullopt},
        {{-1, 10}, std::nullopt, std::nullopt},
        {{10, -1}, std::nullopt, std::nullopt},
        {{200, 300}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        EXPECT_EQ(ui::SwatchPanel::paletteRowAt(c.at), c.row);
        EXPECT_EQ(ui::SwatchPanel::cellAt(c.at), c.cell);
        EXPECT_EQ(sprites.entryAt(c.at), c.cell);
        // The same cell on the panel built with 8 shows the entry 128 higher, so only the entry,
        // not the cell, depends on which half a panel shows.
        EXPECT_EQ(portraits.entryAt(c.at), c.cell ? std::optional<int>(128 + *c.cell) : c.cell);
        if (c.cell) {
            // cellRect is the inverse of cellAt: the 12 by 12 square it gives must contain the
            // point that chose the cell.
            EXPECT_TRUE(ui::SwatchPanel::cellRect(*c.cell).contains(c.at));
            EXPECT_EQ(ui::SwatchPanel::cellRect(*c.cell).size(), QSize(12, 12));
        }
    }
}

// cellOf maps an entry back to a cell only for the panel's own half and gives nothing for an entry
// of the other half.
TEST(SwatchPanel, KnowsWhichOfItsCellsShowsAnEntry) {
    const ui::SwatchPanel sprites(0);
    const ui::SwatchPanel portraits(8);
    EXPECT_EQ(sprites.cellOf(0), 0);
    EXPECT_EQ(sprites.cellOf(127), 127);
    EXPECT_EQ(sprites.cellOf(128), std::nullopt);
    EXPECT_EQ(portraits.cellOf(127), std::nullopt);
    EXPECT_EQ(portraits.cellOf(128), 0);
    EXPECT_EQ(portraits.cellOf(255), 127);
}

TEST(SwatchPanel, DrawsTheColourTableOfItsHalfAndRedrawsAnEarlierSurface) {
    // Entry e of the table: blue e, green 255 - e, red e / 2, reserved 0xEE (not shown).
    std::vector<std::uint8_t> bytes(1078);
    for (int e = 0; e < 256; ++e) {
        bytes[54 + 4 * e] = static_cast<std::uint8_t>(e);
        bytes[54 + 4 * e + 1] = static_cast<std::uint8_t>(255 - e);
        bytes[54 + 4 * e + 2] = static_cast<std::uint8_t>(e / 2);
        bytes[54 + 4 * e + 3] = 0xEE;
    }
    ui::SwatchPanel portraits(8);
    portraits.drawColourTable(bytes.data());
    // For cell 9, entry 137 is drawn at x 12-23, y 12-23, and the pixel (15, 21) must be red 68,
    // green 118, blue 137. The reserved 0xEE byte never shows.
    for (const int cell : {0, 9, 127}) {
        const int e = 128 + cell;
        EXPECT_EQ(portraits.surface().pixel(12 * (cell % 8) + 3, 12 * (cell / 8) + 9),
                  qRgb(e / 2, 255 - e, e))
            << cell;
    }
    EXPECT_EQ(portraits.surface().pixel(0, 192), qRgb(255, 255, 255));

    // drawCellsFrom must give an identical surface, white row included, which lets one panel's
    // drawing be copied instead of read again from a table.
    ui::SwatchPanel copy(8);
    copy.drawCellsFrom(portraits.surface());
    EXPECT_EQ(copy.surface(), portraits.surface());
}

// The release at (-30, 250) lies outside the widget and is reported unchanged, not clamped, so
// callers can tell a release outside the grid. Argument 0 is the button and argument 2 is the
// point.
TEST(SwatchPanel, ReportsPressesAndReleasesWithPanelRelativePoints) {
    ui::SwatchPanel panel(0);
    QSignalSpy pressed(&panel, &ui::SwatchPanel::mousePressed);
    QSignalSpy released(&panel, &ui::SwatchPanel::mouseReleased);
    QTest::mousePress(&panel, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 50));
    QTest::mouseRelease(&panel, Qt::RightButton, Qt::ShiftModifier, QPoint(-30, 250));
    ASSERT_EQ(pressed.size(), 1);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][2].toPoint(), QPoint(5, 50));
    EXPECT_EQ(released[0][2].toPoint(), QPoint(-30, 250));
}

// The panels inside the live window, over a loaded Sheet.
class Swatches : public WindowTest {
protected:
    // The panels are found by object name; Image2 shows entries 0-127 and Image3 shows entries
    // 128-255, as the pixel checks below bear out.
    ui::SwatchPanel* left() const { return control<ui::SwatchPanel>("Image2"); }
    ui::SwatchPanel* right() const { return control<ui::SwatchPanel>("Image3"); }

    // Gestures are made with the left button and no modifiers.
    static void press(ui::SwatchPanel* panel, QPoint at) {
        QTest::mousePress(panel, Qt::LeftButton, {}, at);
    }
    static void release(ui::SwatchPanel* panel, QPoint at) {
        QTest::mouseRelease(panel, Qt::LeftButton, {}, at);
    }
};

TEST_F(Swatches, ShowEveryEntryInItsCellAndLeaveRow192White) {
    const Bytes bytes = fixture::makeSheet();
    loadSheet(bytes);
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    EXPECT_EQ(left()->surface().pixel(0, 0), fixture::entryColour(bytes, 0));
    EXPECT_EQ(left()->surface().pixel(95, 191), fixture::entryColour(bytes, 127));
    EXPECT_EQ(right()->surface().pixel(95, 191), fixture::entryColour(bytes, 255));
    for (int x = 0; x < 96; ++x) {
        ASSERT_EQ(left()->surface().pixel(x, 192), qRgb(255, 255, 255)) << x;
        ASSERT_EQ(right()->surface().pixel(x, 192), qRgb(255, 255, 255)) << x;
    }
    // Every pixel of the grid: entry (row div 12) * 8 + (column div 12), plus 128 on the right.
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 96; ++x) {
            const int entry = (y / 12) * 8 + x / 12;
            ASSERT_EQ(left()->surface().pixel(x, y), fixture::entryColour(bytes, entry));
            ASSERT_EQ(right()->surface().pixel(x, y), fixture::entryColour(bytes, 128 + entry));
        }
    }
    // And the widgets show their surfaces.
    EXPECT_EQ(fixture::grabbed(left()), left()->surface());
}

// Entry 9's bytes begin at offset 54 + 36 = 90 and are stored blue first, so the panel must
// reverse them to red, green, blue.
TEST_F(Swatches, ShowBlueGreenRedEntriesAsRedGreenBlue) {
    Bytes bytes = fixture::makeSheet();
    const std::size_t entry9 = 54 + 4 * 9;
    bytes[entry9] = 0x10;      // blue
    bytes[entry9 + 1] = 0x20;  // green
    bytes[entry9 + 2] = 0x30;  // red
    bytes[entry9 + 3] = 0xEE;  // reserved, not shown
    loadSheet(bytes);
    // Entry 9: column 1, row 1 of Image2.
    EXPECT_EQ(left()->surface().pixel(12 + 6, 12 + 6), qRgb(0x30, 0x20, 0x10));
}

TEST_F(Swatches, DragFromPalette3ToPalette8CopiesOnlyThoseSixtyFourBytes) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);

    // The press at (40, 50) is palette row 50 div 24 = 2 and the release at (40, 170) is row 7,
    // shown to users as palettes 3 and 8. Palette p's 64 bytes start at 54 + 64p, so 182-245 are
    // copied onto 502-565 and nothing else may differ.
    press(left(), {40, 50});
    release(left(), {40, 170});
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    const Bytes after = fixture::readBytes(path);
    ASSERT_EQ(after.size(), before.size());
    const std::vector<std::size_t> changed = fixture::differingOffsets(before, after);
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.front(), 502u);
    EXPECT_LE(changed.back(), 565u);
    for (std::size_t b = 0; b < 64; ++b) {
        ASSERT_EQ(after[502 + b], before[182 + b]) << b;
    }
    EXPECT_EQ(m_state.DragSource, 2);
    EXPECT_EQ(m_state.DragTarget, 7);
    // The panel is redrawn from the file: palette 8's rows now show palette 3's colours.
    EXPECT_EQ(left()->surface().pixel(0, 168), fixture::entryColour(before, 32));
    EXPECT_EQ(left()->surface().pixel(95, 191), fixture::entryColour(before, 47));
}

TEST_F(Swatches, PaletteCopiedOntoItselfRewritesTheFileUnchanged) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);
    const auto inode = fixture::fileIdOf(path);

    // Both points lie in Image3's first palette row, which is palette index 8 (entries 128-143),
    // so the source and the target are the same.
    press(right(), {5, 0});
    release(right(), {5, 23});
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(m_state.DragSource, 8);
    EXPECT_EQ(m_state.DragTarget, 8);
    // The file identity changes even though the bytes do not, so the copy still writes a new file
    // in place of the old one.
    EXPECT_NE(fixture::fileIdOf(path), inode);
    EXPECT_TRUE(fixture::readBytes(path) == before);
}

TEST_F(Swatches, PressOutsideTheGridKeepsTheEarlierSource) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);

    // A press on palette 3, released outside: nothing copied, the source stays.
    press(left(), {10, 50});
    release(left(), {-5, 50});
    // These presses fall on row 192 and on column 96 of Image3, outside its grid, so they do not
    // replace palette index 2 as the drag source.
    for (const QPoint outside : {QPoint(10, 192), QPoint(96, 10)}) {
        press(right(), outside);
        EXPECT_EQ(m_state.DragSource, 2);
    }
    // The release on Image3's palette 12 copies from palette 3.
    release(right(), {10, 80});
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    const Bytes after = fixture::readBytes(path);
    Bytes expected = before;
    std::copy(before.begin() + 182, before.begin() + 246, expected.begin() + 54 + 64 * 11);
    EXPECT_TRUE(after == expected);
}

TEST_F(Swatches, ReleaseOutsideCopiesNothingButRefreshes) {
    const Bytes before = fixture::makeSheet();
    const std::string path = loadSheet(before);

    // The colour table changes behind the window's back.
    Bytes changed = before;
    // The colour table is written straight to disk, so only a redraw from the file can make the
    // panel show it.
    changed[54 + 4 * 130] = 0x01, changed[54 + 4 * 130 + 1] = 0x02,
                     changed[54 + 4 * 130 + 2] = 0x03;
    fixture::writeBytes(path, changed);
    const auto inode = fixture::fileIdOf(path);

    // Each of these releases is just outside one edge of Image3's grid, or far off to the left, so
    // none of them may copy.
    for (const QPoint outside :
         {QPoint(-1, 30), QPoint(30, -1), QPoint(96, 30), QPoint(30, 192), QPoint(-200, 0)}) {
        press(right(), {30, 30});
        release(right(), outside);
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    // An unchanged file identity shows the file was never rewritten, while the pixel check shows
    // the panel still reread it.
    EXPECT_EQ(fixture::fileIdOf(path), inode);
    EXPECT_TRUE(fixture::readBytes(path) == changed);
    // Entry 130 is cell 2 of Image3.
    EXPECT_EQ(right()->surface().pixel(24 + 5, 5), qRgb(0x03, 0x02, 0x01));
}

TEST_F(Swatches, GesturesWithoutASheetReportItAndLeavePanelsWhite) {
    // The working directory is the empty temporary folder, so any file a gesture wrote would show
    // up in it.
    QDir::setCurrent(QString::fromStdString(m_folder.path()));
    press(left(), {10, 10});
    release(left(), {10, 100});
    press(right(), {10, 10});
    release(right(), {-10, 10});
    // Each press and release pair gives one message, and the empty folder shows that nothing was
    // created.
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages[0], "No spritesheet is loaded");
    EXPECT_EQ(m_messages[1], "No spritesheet is loaded");
    EXPECT_EQ(left()->surface(), whitePanel());
    EXPECT_EQ(right()->surface(), whitePanel());
    EXPECT_TRUE(m_folder.entries().empty());
}

}  // namespace
