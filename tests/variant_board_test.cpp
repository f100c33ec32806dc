/*
 * Tests the variant board, a separate window with one tile per variant: S1 to S8 on palettes 1 to
 * 8, and P1 to P8 on palettes 9 to 16. VariantBoardTest builds on BoardTest, whose helpers work
 * out each variant's expected picture from the sheet's bytes (boardSprite, boardPortrait,
 * enlargedPicture) and read what a tile drew (tileDrawn). Most tests load a sheet, open the board,
 * then change the document, zoom, region, vision or dialog. They call settle() so the board
 * redraws, then compare tiles pixel for pixel or check the alike list, marks, title and messages.
 * The file on disk is checked wherever the board must write nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <string>

#include "sheet/sample_sheet.h"
#include "tests/bmp_fixture.h"
#include "tests/board_fixture.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_tile.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/editor/preview_title.h"
#include "ui/swatches/new_variant.h"

// The variant board: its tiles against the pictures that the board fixture works out from the
// layout's numbers, live with the document, and its vision, region, zoom, alike list and
// picture.
namespace {

using namespace fixture;
using Kind = sheet::VariantKind;

class VariantBoardTest : public BoardTest {
protected:
    // Whether every S and P tile shows `bytes`' variants, `region` of them at `zoom`.
    bool tilesShow(const Bytes& bytes, int zoom, const QRect& spriteRegion = {0, 0, 256, 488}) {
        for (int n = 1; n <= 8; ++n) {
            if (tileDrawn(Kind::Sprite, n) !=
                    enlargedPicture(boardSprite(bytes, n), spriteRegion, zoom) ||
                tileDrawn(Kind::Portrait, n) !=
                    enlargedPicture(boardPortrait(bytes, n), {0, 0, 32, 48}, zoom)) {
                return false;
            }
        }
        return true;
    }

    // The zoom label's text, such as "Zoom 2×".
    QString zoomShown() { return board().findChild<QLabel*>("zoomLabel")->text(); }
};

TEST_F(VariantBoardTest, CtrlShiftVAndTheButtonOpenItAsAWindowOfItsOwn) {
    loadSheet(makeSheet(), "hero.bmp");
    EXPECT_FALSE(board().isVisible());
    // The board is its own top-level window: it has no parent, is not modal, has a maximize button
    // and is titled after the loaded file.
    openBoard();
    EXPECT_TRUE(board().isVisible());
    EXPECT_TRUE(board().isWindow());
    EXPECT_EQ(board().parentWidget(), nullptr);
    EXPECT_FALSE(board().isModal());
    EXPECT_EQ(board().windowTitle(), QString::fromUtf8("Variants — hero.bmp"));
    EXPECT_TRUE(board().windowFlags() & Qt::WindowMaximizeButtonHint);
    board().close();
    EXPECT_FALSE(board().isVisible());

    auto* button = control<QPushButton>("showVariants");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("Show variants…"));
    // In the free area below the two demo buttons, which keep their places.
    EXPECT_EQ(button->geometry(), QRect(280, 296, 153, 25));
    EXPECT_EQ(control<QPushButton>("standard")->geometry(), QRect(280, 264, 153, 25));
    EXPECT_EQ(control<QPushButton>("Custom")->geometry(), QRect(440, 264, 153, 25));
    EXPECT_EQ(control<QWidget>("CheckBox1")->geometry(), QRect(272, 504, 145, 17));
    click("showVariants");
    EXPECT_TRUE(board().isVisible());
    // Opening is not editing: the file is as it was.
    EXPECT_EQ(onDisk(), makeSheet());
}

TEST_F(VariantBoardTest, EveryTileIsPixelExactAtOneAndTwoTimes) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    EXPECT_EQ(board().zoom(), 1);
    EXPECT_EQ(zoomShown(), QString::fromUtf8("Zoom 1×"));
    for (int n = 1; n <= 8; ++n) {
        // The captions pair each tile with its palette: S n uses palette n and P n uses palette n
        // + 8, so P1 is palette 9 and P8 is palette 16.
        EXPECT_EQ(board().caption(Kind::Sprite, n), QString::fromUtf8("S%1 · palette %1").arg(n));
        EXPECT_EQ(board().caption(Kind::Portrait, n),
                  QString::fromUtf8("P%1 · palette %2").arg(n).arg(n + 8));
    }
    EXPECT_TRUE(tilesShow(bytes, 1));
    // The new zoom reaches the tiles only after settle(), so the comparison comes after it.
    board().setZoom(2);
    settle();
    EXPECT_EQ(zoomShown(), QString::fromUtf8("Zoom 2×"));
    EXPECT_TRUE(tilesShow(bytes, 2));
}

TEST_F(VariantBoardTest, OnlyTheVariantsTheReleaseWritesHaveTiles) {
    // Palettes 3 and 12 all zero, palette 5 all 255: S3, S5 and P4 are not written.
    Bytes bytes = makeSheet();
    // The palette indexes here count from 0: 2 is palette 3, 11 is palette 12 (P4's, as P n uses n
    // + 8) and 4 is palette 5. Each palette's 16 colour-table entries take 4 bytes apiece, so 64
    // bytes are zeroed, or set to 255 for index 4.
    for (const int palette : {2, 11, 4}) {
        for (std::size_t b = 0; b < 64; ++b) {
            bytes[entryAt(palette, 0) + b] = palette == 4 ? 255 : 0;
        }
    }
    loadSheet(bytes, "hero.bmp");
    openBoard();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(board().tile(Kind::Sprite, n) == nullptr, n == 3 || n == 5) << n;
        EXPECT_EQ(board().tile(Kind::Portrait, n) == nullptr, n == 4) << n;
    }
    // The tiles that remain still draw their variants; S4 and P5 are checked.
    EXPECT_EQ(tileDrawn(Kind::Sprite, 4), boardSprite(bytes, 4));
    EXPECT_EQ(tileDrawn(Kind::Portrait, 5), boardPortrait(bytes, 5));
}

TEST_F(VariantBoardTest, ADraggedRegionShowsOnEveryTileOfItsKind) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    board().setZoom(2);
    settle();
    // Dragged on S5 from picture pixel (10, 12) to (41, 51), at 2x.
    ui::VariantTile* s5 = board().tile(Kind::Sprite, 5);
    const QPoint origin = s5->pictureRect().topLeft();
    // At 2x a widget offset halves to the picture pixel: the press at (21, 25) is pixel (10, 12)
    // and the release at (83, 103) is pixel (41, 51). The region runs from press to release.
    tileMouse(s5, QEvent::MouseButtonPress, origin + QPoint(21, 25));
    tileMouse(s5, QEvent::MouseMove, origin + QPoint(60, 70));
    tileMouse(s5, QEvent::MouseButtonRelease, origin + QPoint(83, 103));
    const QRect region(QPoint(10, 12), QPoint(41, 51));
    EXPECT_EQ(board().region(Kind::Sprite), region);
    // Setting a sprite region leaves the portrait region null.
    EXPECT_TRUE(board().region(Kind::Portrait).isNull());
    settle();
    EXPECT_TRUE(tilesShow(bytes, 2, region));

    // A region within the region, dragged at 3x on another tile.
    board().setZoom(3);
    settle();
    ui::VariantTile* s2 = board().tile(Kind::Sprite, 2);
    const QPoint at = s2->pictureRect().topLeft();
    // At 3x on S2, which already shows the region, offsets fall inside that region. (12, 15) is
    // pixel (4, 5), which is sheet pixel (10 + 4, 12 + 5) = (14, 17). (59, 92) is pixel (19, 30),
    // which is sheet pixel (29, 42).
    tileMouse(s2, QEvent::MouseButtonPress, at + QPoint(3 * 4, 3 * 5));
    tileMouse(s2, QEvent::MouseButtonRelease, at + QPoint(3 * 19 + 2, 3 * 30 + 2));
    const QRect inner(QPoint(14, 17), QPoint(29, 42));
    EXPECT_EQ(board().region(Kind::Sprite), inner);
    settle();
    EXPECT_TRUE(tilesShow(bytes, 3, inner));

    // A click, or a drag within one picture pixel, keeps the region.
    tileMouse(s2, QEvent::MouseButtonPress, at + QPoint(3, 3));
    tileMouse(s2, QEvent::MouseButtonRelease, at + QPoint(5, 4));
    EXPECT_EQ(board().region(Kind::Sprite), inner);

    auto* whole = board().findChild<QPushButton*>("wholeSheet");
    ASSERT_NE(whole, nullptr);
    // The wholeSheet button clears the sprite region and is then disabled.
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_TRUE(board().region(Kind::Sprite).isNull());
    EXPECT_FALSE(whole->isEnabled());
    settle();
    EXPECT_TRUE(tilesShow(bytes, 3));
}

TEST_F(VariantBoardTest, ZoomFollowsTheKeysAndTheWheelFromOneToEight) {
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    board().activateWindow();
    // The keys are sent only once the board is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board()));
    // Ctrl+Plus and Ctrl+Equal each zoom in one step and Ctrl+Minus zooms out one step. Ctrl+0
    // goes back to 1, and Ctrl+Minus at 1 stays at 1.
    boardKeys(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 2);
    boardKeys(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 3);
    boardKeys(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 2);
    boardKeys(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 1);
    boardKeys(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 1);

    QWidget* tiles = viewport();
    ASSERT_NE(tiles, nullptr);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The event has an angle delta of delta on the vertical axis and no pixel delta; in Qt an
        // angle delta of 120 is one wheel notch.
        QWheelEvent event(QPointF(10, 10), tiles->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tiles, &event);
    };
    // Twelve notches up from 1 would reach 13, so ending at 8 shows that the zoom stops at 8.
    for (int i = 0; i < 12; ++i) {
        wheel(120, Qt::ControlModifier);
    }
    EXPECT_EQ(board().zoom(), 8);
    EXPECT_EQ(zoomShown(), QString::fromUtf8("Zoom 8×"));
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 7);
    // Half notches add up to one step; without Ctrl the wheel scrolls and leaves the zoom.
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 7);
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(board().zoom(), 6);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(board().zoom(), 6);
}

TEST_F(VariantBoardTest, NoGridChangesTheColoursAtFourTimes) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    // An 8 × 8 region at 4x makes each sprite tile 32 × 32 pixels. With the grid switched on, the
    // tile must still equal the plain enlargement exactly.
    const QRect region(40, 40, 8, 8);
    board().setRegion(Kind::Sprite, region);
    board().setZoom(4);
    settle();
    // Off unless switched on, and below 6x not drawn when on.
    EXPECT_FALSE(board().grid());
    EXPECT_EQ(tileDrawn(Kind::Sprite, 1), enlargedPicture(boardSprite(bytes, 1), region, 4));
    board().setGrid(true);
    settle();
    EXPECT_EQ(tileDrawn(Kind::Sprite, 1), enlargedPicture(boardSprite(bytes, 1), region, 4));
}

TEST_F(VariantBoardTest, ItFollowsAnEditAnUndoAnOutsideChangeAndAPreview) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    openBoard();
    ASSERT_TRUE(tilesShow(before, 1));

    // The palette3 button switches the sheet to palettes 3 to 11, and withPalettesOn(before, 2,
    // 10, 0) builds the expected bytes from the unedited ones.
    click("palette3");
    settle();
    const Bytes edited = withPalettesOn(before, 2, 10, 0);
    ASSERT_EQ(onDisk(), edited);
    EXPECT_TRUE(tilesShow(edited, 1));

    // The undo key is sent with the editor window active.
    activateEditor();
    undoKey();
    settle();
    ASSERT_EQ(onDisk(), before);
    EXPECT_TRUE(tilesShow(before, 1));

    // withPaletteCopied builds the outside file, which is written straight to disk. The board must
    // pick it up on its own, so eventually polls.
    const Bytes outside = withPaletteCopied(before, 9, 1);
    writeBytes(m_path, outside);
    EXPECT_TRUE(eventually([&] { return tilesShow(outside, 1); }));

    // The preview of "Switch to palettes 5-13", written to nothing.
    ASSERT_TRUE(feature<ui::SheetPreview>().show(m_form->editControls()[4].change()));
    // The tiles follow the preview, and the board's title carries the preview mark until end()
    // restores both.
    settle();
    EXPECT_TRUE(tilesShow(withPalettesOn(outside, 4, 12, 0), 1));
    EXPECT_TRUE(board().windowTitle().endsWith(ui::previewTitleMark()));
    feature<ui::SheetPreview>().end();
    settle();
    EXPECT_TRUE(tilesShow(outside, 1));
    EXPECT_EQ(board().windowTitle(), QString::fromUtf8("Variants — hero.bmp"));
    EXPECT_EQ(onDisk(), outside);
}

TEST_F(VariantBoardTest, AHiddenBoardCatchesUpWhenShownAgain) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    openBoard();
    board().close();
    // The board is closed when the edit happens, and it must still show the edited sheet once
    // opened again.
    click("palette2");
    openBoard();
    EXPECT_TRUE(tilesShow(withPalettesOn(before, 1, 9, 0), 1));
}

TEST_F(VariantBoardTest, TheVariantDialogsSlidersMoveEveryCostumeAndTheAlikeList) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    openBoard();
    ASSERT_FALSE(board().alikeLines().join('\n').contains("S2 and S6"));

    // Palette 6 made from palette 2 unchanged: S2 and S6 are the same costume.
    ui::VariantDialog dialog(sheet::PaletteIndex::fromNumber(2), m_form.get());
    // The dialog makes a variant from palette 2. Its changed signal goes to NewVariant's preview,
    // so each change in the dialog shows on the board without writing.
    QObject::connect(&dialog, &ui::VariantDialog::changed, m_form.get(),
                     [&] { feature<ui::NewVariant>().preview(dialog); });
    dialog.show();
    // Target 6 with nothing else changed makes palette 6 a copy of palette 2, at distance 0.000.
    // This marks S2 and S6 but not S3.
    dialog.targetBox().setValue(6);
    settle();
    EXPECT_TRUE(board().alikeLines().contains(
        QStringLiteral("S2 and S6 look alike under normal vision (0.000)")))
        << board().alikeLines().join('\n').toStdString();
    EXPECT_TRUE(board().tile(Kind::Sprite, 2)->marked());
    EXPECT_TRUE(board().tile(Kind::Sprite, 6)->marked());
    EXPECT_FALSE(board().tile(Kind::Sprite, 3)->marked());

    // Colours 8-15 at lightness -1, black: the costume follows the slider.
    dialog.firstBox().setValue(8);
    dialog.hueSlider().setValue(90);
    dialog.lightnessSlider().setValue(-100);
    settle();
    // Palette 6 is entries 80 to 95. Colours 8 to 15 get 0 in their first three bytes, colours 0
    // to 7 keep palette 2's bytes from entries 16 + m, and the fourth byte of each entry stays as
    // it was.
    Bytes darkened = before;
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 3; ++b) {
            darkened[entryAt(80 + m) + b] = m >= 8 ? 0 : before[entryAt(16 + m) + b];
        }
    }
    EXPECT_EQ(tileDrawn(Kind::Sprite, 6), boardSprite(darkened, 6));
    EXPECT_FALSE(board().tile(Kind::Sprite, 6)->marked());
    EXPECT_FALSE(board().alikeLines().join('\n').contains("S2 and S6"));
    // Rejecting the dialog and ending the preview bring S6 back to the loaded sheet, and the file
    // has not changed.
    dialog.reject();
    feature<ui::SheetPreview>().end();
    settle();
    EXPECT_EQ(tileDrawn(Kind::Sprite, 6), boardSprite(before, 6));
    EXPECT_EQ(onDisk(), before);
}

TEST_F(VariantBoardTest, TheVisionIsAppliedToEveryTileThroughThePublishedMatrix) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    openBoard();
    auto* visions = board().findChild<QComboBox*>("visionBox");
    auto* severity = board().findChild<QSlider*>("severitySlider");
    ASSERT_NE(visions, nullptr);
    ASSERT_NE(severity, nullptr);
    // The severity slider is disabled under normal vision. Choosing deuteranopia sets severity to
    // 1 and enables it.
    EXPECT_FALSE(severity->isEnabled());
    visions->setCurrentIndex(visions->findText("Deuteranopia", Qt::MatchStartsWith));
    settle();
    EXPECT_EQ(board().vision(), sheet::Vision::Deuteranopia);
    EXPECT_DOUBLE_EQ(board().severity(), 1.0);
    EXPECT_TRUE(severity->isEnabled());
    // Three tiles are checked, and each expected picture is mapped pixel by pixel through
    // deuteranopeSees.
    for (const auto& [kind, n] :
         {std::pair{Kind::Sprite, 3}, std::pair{Kind::Sprite, 8}, std::pair{Kind::Portrait, 2}}) {
        QImage expected = kind == Kind::Sprite ? boardSprite(bytes, n) : boardPortrait(bytes, n);
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                expected.setPixel(x, y, deuteranopeSees(expected.pixel(x, y)));
            }
        }
        EXPECT_EQ(tileDrawn(kind, n), expected) << n;
    }
    // At severity 0 every vision is normal.
    severity->setValue(0);
    settle();
    EXPECT_DOUBLE_EQ(board().severity(), 0.0);
    EXPECT_TRUE(tilesShow(bytes, 1));
    // Setting the vision from code moves the combo back to index 0 and disables the slider again.
    board().setVision(sheet::Vision::Normal);
    settle();
    EXPECT_EQ(visions->currentIndex(), 0);
    EXPECT_FALSE(severity->isEnabled());
    EXPECT_TRUE(tilesShow(bytes, 1));
}

TEST_F(VariantBoardTest, OnTheSampleSheetDeuteranopesCannotTellS6FromS7) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    openBoard();
    // Under normal vision S6 and S7 are neither listed nor marked. Under deuteranopia the line
    // reports 0.010, and of the tiles checked only S6 and S7 are marked.
    EXPECT_FALSE(board().alikeLines().join('\n').contains("S6 and S7"));
    EXPECT_FALSE(board().tile(Kind::Sprite, 6)->marked());

    board().setVision(sheet::Vision::Deuteranopia);
    settle();
    const QStringList lines = board().alikeLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("S6 and S7 look alike to deuteranopes (0.010)")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(board().tile(Kind::Sprite, 6)->marked());
    EXPECT_TRUE(board().tile(Kind::Sprite, 7)->marked());
    EXPECT_FALSE(board().tile(Kind::Sprite, 1)->marked());
    EXPECT_FALSE(board().tile(Kind::Sprite, 8)->marked());

    // At severity 0.5 the wording of any S6 and S7 line changes to deuteranomaly at 50 %.
    board().setVision(sheet::Vision::Deuteranopia, 0.5);
    settle();
    for (const QString& line : board().alikeLines()) {
        if (line.startsWith("S6 and S7")) {
            EXPECT_TRUE(line.contains("with deuteranomaly at 50 %")) << line.toStdString();
        }
    }
}

TEST_F(VariantBoardTest, ASheetWithNoPixelOnPaletteOneSaysEveryFileLooksTheSame) {
    // Every sprite pixel on palette 3, the old-layout portrait block on palette 11.
    loadSheet(makeSheetWithOldBlock(), "hero.bmp");
    openBoard();
    const QStringList lines = board().alikeLines();
    // With no pixel on palette 1, the list holds exactly these two lines and all sixteen tiles are
    // marked.
    EXPECT_EQ(lines,
              QStringList({"No pixel is on palette 1: every _S file will show the same picture",
                           "No pixel of the portrait block is on palette 1: every _P file will "
                           "show the same picture"}))
        << lines.join('\n').toStdString();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(board().tile(Kind::Sprite, n)->marked()) << n;
        EXPECT_TRUE(board().tile(Kind::Portrait, n)->marked()) << n;
    }
}

TEST_F(VariantBoardTest, AFileThatIsNoSheetShowsNoTiles) {
    // Before any load the title is plain "Variants", and the board has no tiles and no alike
    // lines.
    openBoard();
    EXPECT_EQ(board().windowTitle(), "Variants");
    EXPECT_EQ(board().tile(Kind::Sprite, 1), nullptr);
    EXPECT_TRUE(board().alikeLines().isEmpty());
    Bytes shorter = makeSheet();
    // Cut to 60000 bytes and opened as it is, the file loads but makes no tiles, and the board
    // shows its message label.
    shorter.resize(60000);
    m_nextAnswer = ui::ForeignSheet::Answer::OpenAsItIs;
    loadSheet(shorter, "notes.bmp");
    settle();
    EXPECT_EQ(board().tile(Kind::Sprite, 1), nullptr);
    EXPECT_EQ(board().tile(Kind::Portrait, 1), nullptr);
    EXPECT_TRUE(board().findChild<QLabel*>("boardMessage")->isVisible());
}

// Another program's bitmap, opened as it is: the board names the load's answer that makes it a
// sheet.
TEST_F(VariantBoardTest, AnotherProgramsBitmapNamesTheRewriteThatMakesItASheet) {
    bmp_fixture::Layout layout;
    // An infoSize of 108, in place of the standard 40-byte info header, makes the file 68 bytes
    // longer than a sheet.
    layout.infoSize = 108;
    m_nextAnswer = ui::ForeignSheet::Answer::OpenAsItIs;
    loadSheet(bmp_fixture::encode(bmp_fixture::makePicture(256), layout), "gimp.bmp");
    openBoard();
    EXPECT_EQ(board().tile(Kind::Sprite, 1), nullptr);
    const QLabel* message = board().findChild<QLabel*>("boardMessage");
    EXPECT_TRUE(message->isVisible());
    // 14 + 108 header bytes, 1024 of colour table and 124928 of pixels.
    EXPECT_EQ(message->text().toStdString(),
              "The file loaded is not a sheet: 126074 bytes long, not 126006; load it again and "
              "choose Rewrite to make it a standard sheet, keeping every pixel.");
}

// The sample moved to the new layout, its rows computed here: rows 200-231 to 0-31, rows 0-199
// to 32-231. The P tiles show what the release cuts, the old layout's place, and the note above
// them says that this is not the portrait; back in the old layout the note goes.
TEST_F(VariantBoardTest, ANewLayoutSheetSaysAboveThePTilesThatTheyMissThePortrait) {
    const Bytes sample = sheet::makeSampleSheet();
    // moved starts as a copy of the sample, so rows 232 to 487 keep their bytes. Each row starts
    // at 1078 plus 256 bytes per row, so row 200 begins at 1078 + 51200.
    Bytes moved = sample;
    std::copy(sample.begin() + 1078 + 200 * 256, sample.begin() + 1078 + 232 * 256,
              moved.begin() + 1078);
    std::copy(sample.begin() + 1078, sample.begin() + 1078 + 200 * 256,
              moved.begin() + 1078 + 32 * 256);
    loadSheet(sample, "hero.bmp");
    openBoard();
    const QLabel* note = board().findChild<QLabel*>("portraitNote");
    ASSERT_NE(note, nullptr);
    // The sample itself is in the old layout, so the note stays hidden until the moved bytes are
    // written from outside.
    EXPECT_FALSE(note->isVisible());

    writeBytes(m_path, moved);
    ASSERT_TRUE(eventually([&] { return note->isVisible(); }));
    settle();
    EXPECT_EQ(note->text().toStdString(),
              "The portrait band is in the new layout: the release cuts _P files from the old "
              "layout's place, so they will not show the portrait.");
    EXPECT_TRUE(tilesShow(moved, 1));
    const QWidget* firstPortrait = board().tile(Kind::Portrait, 1);
    const QWidget* lastSprite = board().tile(Kind::Sprite, 8);
    const QWidget* canvas = note->parentWidget();
    const int noteY = note->mapTo(canvas, QPoint(0, 0)).y();
    // The note must lie below the top of S8's tile and above the top of P1's, which places it
    // between the sprite tiles and the portrait tiles on the canvas.
    EXPECT_LT(noteY, firstPortrait->mapTo(canvas, QPoint(0, 0)).y());
    EXPECT_GT(noteY, lastSprite->mapTo(canvas, QPoint(0, 0)).y());

    // Writing the sample back hides the note again.
    writeBytes(m_path, sample);
    EXPECT_TRUE(eventually([&] { return !note->isVisible(); }));
}

TEST_F(VariantBoardTest, SavePictureWritesTheBoardAsShownToAPng) {
    loadSheet(sheet::makeSampleSheet(), "hero.bmp");
    openBoard();
    board().setZoom(2);
    settle();
    const std::string out = m_folder.file("board.png");
    QString suggested;
    // The chooser is replaced by a lambda that keeps the suggested name and answers with out, so
    // no dialog opens.
    board().setPictureChooser([&](QWidget*, const QString& offered) {
        suggested = offered;
        return std::optional(QString::fromStdString(out));
    });
    QTest::mouseClick(board().findChild<QPushButton*>("savePicture"), Qt::LeftButton);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_TRUE(suggested.endsWith("hero-variants.png")) << suggested.toStdString();
    const QImage saved(QString::fromStdString(out), "PNG");
    ASSERT_FALSE(saved.isNull());
    // Both images are converted to RGB32, so only the pixels are compared, not the image formats.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              board().boardPicture().convertToFormat(QImage::Format_RGB32));
    // The S1 tile is in it, at 2x.
    ui::VariantTile* s1 = board().tile(Kind::Sprite, 1);
    // The S1 picture's top-left corner, mapped into the canvas, locates the tile in the saved PNG.
    // At 2x it spans 512 × 976, twice 256 × 488.
    const QPoint at = s1->mapTo(board().findChild<QWidget*>("canvas"), s1->pictureRect().topLeft());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32).copy(QRect(at, QSize(512, 976))),
              enlargedPicture(boardSprite(sheet::makeSampleSheet(), 1), {0, 0, 256, 488}, 2));

    // A file that cannot be written is reported, and the board goes on.
    board().setPictureChooser([&](QWidget*, const QString&) {
        // A path inside a folder that does not exist cannot be written, which must give exactly
        // one message naming the file.
        return std::optional(QString::fromStdString(m_folder.file("missing/board.png")));
    });
    QTest::mouseClick(board().findChild<QPushButton*>("savePicture"), Qt::LeftButton);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("board.png")) << m_messages[0].toStdString();
}

}  // namespace
