#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "tests/feature_fixture.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/palette_swap.h"

namespace {

using namespace fixture;

class PaletteSwapTest : public FeatureTest {
protected:
    PaletteSwapTest() {
        feature<ui::PaletteSwap>().setPaletteChooser([this](QWidget*, int number) {
            m_asked.push_back(number);
            return m_other;
        });
    }
    std::optional<int> m_other;
    std::vector<int> m_asked;
};

TEST_F(PaletteSwapTest, SwapWithPaletteExchangesTheEntriesAsOneUndoStep) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_other = 12;
    // Palette 3 lies in pixel rows 48-71 of Image2.
    contextMenu("Image2", {20, 60}, QString::fromUtf8("Swap with palette…"));
    EXPECT_EQ(m_asked, std::vector<int>{3});
    const Bytes expected = withPalettesSwapped(before, 2, 11);
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));
    EXPECT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1U);
    undoKey();
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(PaletteSwapTest, ACancelledChoiceChangesNothing) {
    const Bytes before = makeSheet();
    loadSheet(before, "hero.bmp");
    m_other.reset();
    contextMenu("Image3", {20, 20}, QString::fromUtf8("Swap with palette…"));
    EXPECT_EQ(m_asked, std::vector<int>{9});
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
}

}  // namespace
