/*
 * Checks that LoadedSheet's shownChanged signal is enough to follow the sheet. A CountingView
 * records each set of bytes it carries, and the tests check for exactly one emission after a load,
 * an edit, an undo, a write from outside, and the start and end of a button's preview. A reread
 * that finds the same bytes emits nothing, yet it still ends a preview and so emits the file's
 * bytes once. Destroying the window leaves the working state's SheetEdited and ReloadSheetView
 * hooks empty.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "sheet/working_state.h"
#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/window/button_preview.h"
#include "ui/window/tform1.h"

namespace {

using namespace fixture;

// The smallest view of the sheet there is: one connection to the document, and every set of
// bytes it was given, in order.
class CountingView : public QObject {
public:
    // Each emission is appended in order. The lambda uses this view as its context object, so the
    // connection is dropped when the view is destroyed.
    explicit CountingView(const ui::LoadedSheet& document) {
        connect(&document, &ui::LoadedSheet::shownChanged, this,
                [this](const std::vector<std::uint8_t>& bytes) { m_given.push_back(bytes); });
    }
    // What it was given since the last call.
    std::vector<Bytes> taken() { return std::exchange(m_given, {}); }

private:
    std::vector<Bytes> m_given;
};

using LoadedSheetTest = FeatureTest;

TEST_F(LoadedSheetTest, OneConnectionFollowsEveryChangeAndEveryPreview) {
    CountingView view(m_form->document());

    const Bytes loaded = makeSheet();
    loadSheet(loaded, "hero.bmp");
    EXPECT_EQ(view.taken(), std::vector<Bytes>{loaded});

    click("palette3");
    const Bytes edited = onDisk();
    ASSERT_NE(edited, loaded);
    EXPECT_EQ(view.taken(), std::vector<Bytes>{edited});

    undoKey();
    EXPECT_EQ(view.taken(), std::vector<Bytes>{loaded});

    const Bytes outside = otherSheet();
    writeBytes(m_path, outside);
    // The outside write is noticed through the event loop, so the test polls until the document
    // holds the new bytes before counting emissions.
    ASSERT_TRUE(eventually([&] { return m_form->document().bytes() == outside; }));
    EXPECT_EQ(view.taken(), std::vector<Bytes>{outside});

    // A button's preview is shown, then ends: the edit's bytes, then the file's again.
    auto* button = control<QPushButton>("Button9");
    feature<ui::ButtonPreview>().showFor(button);
    ASSERT_TRUE(m_form->document().previewShown());
    const std::vector<Bytes> previewed = view.taken();
    ASSERT_EQ(previewed.size(), 1U);
    // The preview shows Button9's result from the bytes on disk while the file itself stays as it
    // was.
    EXPECT_EQ(previewed[0], withBandMoved(outside, /*toNew=*/true));
    EXPECT_EQ(onDisk(), outside);
    m_form->document().endPreview();
    EXPECT_EQ(view.taken(), std::vector<Bytes>{outside});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(LoadedSheetTest, AReadThatFindsTheSameBytesTellsNoViewAndEndsAPreview) {
    loadSheet(makeSheet(), "hero.bmp");
    CountingView view(m_form->document());
    m_form->ReloadSheetView();
    EXPECT_TRUE(view.taken().empty());

    feature<ui::ButtonPreview>().showFor(control<QPushButton>("palette2"));
    ASSERT_EQ(view.taken().size(), 1U);
    // Rereading the same bytes ends the preview, and the view is told once, with the file's bytes.
    m_form->RefreshSwatches();
    EXPECT_FALSE(m_form->document().previewShown());
    EXPECT_EQ(view.taken(), std::vector<Bytes>{onDisk()});
}

TEST_F(LoadedSheetTest, TheDocumentOwnsTheHooksAndLeavesThemUnsetWhenItGoes) {
    EXPECT_TRUE(m_state.SheetEdited);
    EXPECT_TRUE(m_state.ReloadSheetView);
    // Destroying the window destroys its document, which must clear both hooks in m_state.
    m_form.reset();
    EXPECT_FALSE(m_state.SheetEdited);
    EXPECT_FALSE(m_state.ReloadSheetView);
}

}  // namespace
