// Resting on a swatch highlights the pixels of its entry (with Shift, of its palette) in the
// sheet view, as a preview that Esc, leaving, a press and a reload end and that writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <string>

#include "tests/feature_fixture.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/palette_drag.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/usage_highlight.h"

namespace {

using namespace fixture;

// The sheet view of `bytes` with the pixels whose entry passes `kept` as they are and every
// other one at a quarter of each channel, worked out pixel by pixel.
QImage highlighted(const Bytes& bytes, const std::function<bool(int)>& kept) {
    // Starts from the fixture's full 256 × 488 picture of bytes and quarters each channel of every
    // pixel whose entry fails kept. With integer division a channel of 200 becomes 50 and one of 3
    // becomes 0.
    QImage picture = expectedPicture(bytes);
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (!kept(pixelAt(bytes, x, y))) {
                const QRgb c = picture.pixel(x, y);
                picture.setPixel(x, y, qRgb(qRed(c) / 4, qGreen(c) / 4, qBlue(c) / 4));
            }
        }
    }
    return picture;
}

// While a preview shows, the title is the plain title with " — preview" appended; both are matched
// exactly.
const QString kTitle = QString::fromUtf8("Spritesheet Editor Beta — hero.bmp");
const QString kPreviewTitle = QString::fromUtf8("Spritesheet Editor Beta — hero.bmp — preview");

class UsageHighlightTest : public FeatureTest {
protected:
    // The pointer comes to rest on `point` of a swatch panel.
    void rest(const char* name, QPoint point) { toolTipAt(panel(name), point); }
    // Sends a Shift press or release to the main window, with the modifier set to Shift on the
    // press and cleared on the release. This switches the highlight between one entry and the
    // whole palette.
    void shift(QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Shift,
                        type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &event);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) { swatchMouse(type, at, held); }
    ui::UsageHighlight& highlight() const { return feature<ui::UsageHighlight>(); }

public:
    // The ways a highlight ends.
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(panel("Image2"), &event);
    }
    void escape() { keys(Qt::Key_Escape, Qt::NoModifier); }
    void reload() { m_form->ReloadSheetView(); }
    // press lands on cell 39 itself, the highlighted cell, and moveOn goes to cell 40. Both end
    // the highlight without leaving the panel.
    void press() { mouse(QEvent::MouseButtonPress, cellCentre(39), Qt::LeftButton); }
    void moveOn() { mouse(QEvent::MouseMove, cellCentre(40), Qt::NoButton); }
};

TEST_F(UsageHighlightTest, TheEntrysPixelsStayAndTheOthersAreDimmedWithShiftTheWholePalette) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // The file's identity is compared at the end as well as its bytes, so the file must not have
    // been replaced by a new one.
    const auto inode = fileIdOf(m_path);

    // Palette 3, colour 7 is entry 39 of Image2; entry 200 is palette 13, colour 8, on Image3.
    rest("Image2", cellCentre(39));
    EXPECT_EQ(highlight().highlightedEntry(), 39);
    EXPECT_EQ(grabbed(sheetView()), highlighted(before, [](int e) { return e == 39; }));
    EXPECT_EQ(m_form->windowTitle(), kPreviewTitle);

    shift(QEvent::KeyPress);
    EXPECT_TRUE(highlight().wholePalette());
    // e / 16 == 2 keeps entries 32 to 47, the sixteen colours of palette 3, which include entry
    // 39.
    EXPECT_EQ(grabbed(sheetView()), highlighted(before, [](int e) { return e / 16 == 2; }));
    shift(QEvent::KeyRelease);
    EXPECT_EQ(grabbed(sheetView()), highlighted(before, [](int e) { return e == 39; }));

    // Image3 shows entries from 128 on, so its cell 72 is entry 200. With Shift, 200 / 16 = 12
    // keeps entries 192 to 207.
    rest("Image3", cellCentre(200 - 128));
    EXPECT_EQ(highlight().highlightedEntry(), 200);
    EXPECT_EQ(grabbed(sheetView()), highlighted(before, [](int e) { return e == 200; }));
    shift(QEvent::KeyPress);
    EXPECT_EQ(grabbed(sheetView()), highlighted(before, [](int e) { return e / 16 == 12; }));
    shift(QEvent::KeyRelease);

    // The swatches, the file and the history are as they were.
    keys(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(shows(before));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(fileIdOf(m_path), inode);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
    EXPECT_EQ(m_form->windowTitle(), kTitle);
}

// name labels each instance through CaseName, and end is the member that ends the highlight in
// that case.
struct EndCase {
    std::string name;
    void (UsageHighlightTest::*end)();
};

class HighlightEnds : public UsageHighlightTest, public testing::WithParamInterface<EndCase> {};

TEST_P(HighlightEnds, AndTheViewIsTheSheetAgain) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    rest("Image2", cellCentre(39));
    ASSERT_EQ(highlight().highlightedEntry(), 39);
    (this->*GetParam().end)();
    EXPECT_FALSE(highlight().highlightedEntry());
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(m_form->windowTitle(), kTitle);
    EXPECT_TRUE(shows(before));
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
    // Shift no longer changes anything.
    shift(QEvent::KeyPress);
    EXPECT_TRUE(shows(before));
    shift(QEvent::KeyRelease);
}

INSTANTIATE_TEST_SUITE_P(Ends, HighlightEnds,
                         testing::Values(EndCase{"escape", &UsageHighlightTest::escape},
                                         EndCase{"leave", &UsageHighlightTest::leave},
                                         EndCase{"reload", &UsageHighlightTest::reload},
                                         EndCase{"press", &UsageHighlightTest::press},
                                         EndCase{"moveToAnotherCell", &UsageHighlightTest::moveOn}),
                         CaseName{});

// The test makes no call after the outside write, so eventually polls until the view shows the new
// bytes. By then the highlight must be gone, and a new rest is drawn from the changed bytes.
TEST_F(UsageHighlightTest, AnOutsideChangeEndsItAndTheNextHighlightShowsTheNewPixels) {
    loadSheet(makeSheet(), "hero.bmp");
    rest("Image2", cellCentre(39));
    const Bytes changed = otherSheet();
    writeBytes(m_path, changed);
    ASSERT_TRUE(eventually([&] { return shows(changed); }));
    EXPECT_FALSE(highlight().highlightedEntry());
    rest("Image2", cellCentre(39));
    EXPECT_EQ(grabbed(sheetView()), highlighted(changed, [](int e) { return e == 39; }));
}

TEST_F(UsageHighlightTest, APaletteDragsPreviewGoesFirst) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    // A press at y 6 and a move to y 80 with the button held preview a palette drag onto palette
    // 3. While the drag lasts, resting on a swatch starts no highlight and the view keeps the
    // drag's picture.
    mouse(QEvent::MouseButtonPress, {30, 6}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {30, 80}, Qt::LeftButton);
    ASSERT_EQ(feature<ui::PaletteDrag>().previewedTarget(), 3);
    const QImage dragged = grabbed(sheetView());
    rest("Image2", cellCentre(39));
    EXPECT_FALSE(highlight().highlightedEntry());
    EXPECT_EQ(grabbed(sheetView()), dragged);
    // Releasing at y 200 with no button held ends the drag, and the view then shows the loaded
    // sheet again.
    mouse(QEvent::MouseButtonRelease, {30, 200}, Qt::NoButton);
    EXPECT_TRUE(shows(before));
}

TEST_F(UsageHighlightTest, AButtonsPreviewReplacesItAndIsNotEndedByLeavingTheSwatch) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    rest("Image2", cellCentre(39));
    ASSERT_EQ(highlight().highlightedEntry(), 39);
    // Tab-focusing the palette3 button starts its preview, which takes the view over from the
    // highlight.
    control<QPushButton>("palette3")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(feature<ui::SheetPreview>().active());
    EXPECT_FALSE(highlight().highlightedEntry());
    const QImage buttonPreview = grabbed(sheetView());
    EXPECT_NE(buttonPreview, expectedPicture(before));
    // Leaving the swatch panel ends a highlight but not a button's preview. Esc ends the preview,
    // and the file stays unchanged throughout.
    leave();
    EXPECT_TRUE(feature<ui::SheetPreview>().active());
    EXPECT_EQ(grabbed(sheetView()), buttonPreview);
    escape();
    EXPECT_TRUE(shows(before));
    EXPECT_EQ(onDisk(), before);
}

TEST_F(UsageHighlightTest, NothingIsHighlightedWithoutASheet) {
    // With nothing loaded, no highlight starts. A 40 × 30 red PNG is then loaded; it is shown but
    // has no palette entries, so resting again starts neither a highlight nor a preview.
    rest("Image2", cellCentre(39));
    EXPECT_FALSE(highlight().highlightedEntry());
    // A picture that is no sheet is shown, but has no pixels to count.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string path = m_folder.file("red.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    loadFile(path);
    rest("Image2", cellCentre(39));
    EXPECT_FALSE(highlight().highlightedEntry());
    EXPECT_FALSE(feature<ui::SheetPreview>().active());
}

}  // namespace
