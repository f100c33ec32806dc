// A bitmap saved by another program, loaded in the window: the question in plain words, the
// rewrite as normalize makes it and as one undo step, and the swatches of a file opened as it
// is drawn from its decoded colour table, never from bytes 54-1077.
#include <gtest/gtest.h>

#include <QAction>
#include <sstream>
#include <string>

#include "cli/cli_context.h"
#include "sheet/release_export.h"
#include "sheet/sample_sheet.h"
#include "tests/bmp_fixture.h"
#include "tests/feature_fixture.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace {

using namespace fixture;
using ui::ForeignSheet;

class ForeignSheetTest : public FeatureTest {
protected:
    // A 124-byte-header, 200-colour picture as GIMP writes it, RLE8 when `rle`.
    Bytes foreign(bool rle) const {
        bmp_fixture::Layout layout;
        layout.infoSize = 124;
        layout.compression = rle ? 1 : 0;
        layout.coloursUsed = 200;
        return bmp_fixture::encode(m_picture, layout);
    }
    // The colour swatch i (0-255) shows.
    QRgb swatch(int i) const {
        const auto& panel =
            i < 128 ? m_form->context().swatches.sprite() : m_form->context().swatches.portrait();
        return panel.surface().pixel(cellCentre(i % 128));
    }

    bmp_fixture::Picture m_picture = bmp_fixture::makePicture(200);
};

TEST_F(ForeignSheetTest, RewriteMakesTheSheetNormalizeMakesAndUndoBringsBackTheFile) {
    const Bytes before = foreign(true);
    writeBytes(m_path, before);
    m_nextAnswer = ForeignSheet::Answer::Rewrite;
    loadFile(m_path);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(m_questions[0].toStdString(),
              "hero.bmp was saved by another program (124-byte header, 200 colours, RLE8). "
              "Sheetpal edits only standard sheets. Rewrite it as a standard sheet, keeping every "
              "pixel?");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    const Bytes sample = sheet::makeSampleSheet();
    const Bytes expected =
        bmp_fixture::expectedSheet(m_picture, Bytes(sample.begin(), sample.begin() + 54));
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));

    // The same bytes as normalize makes of the file.
    const std::string copy = m_folder.write("copy.bmp", before);
    std::ostringstream out, err;
    ASSERT_EQ(cli::runCli({"normalize", copy}, out, err), 0) << err.str();
    EXPECT_EQ(readBytes(copy), expected);

    // One undo step brings back the exact earlier bytes, and redo the sheet.
    ASSERT_EQ(feature<ui::UndoActions>().history().undoSteps(), 1u);
    undoKey();
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(ForeignSheetTest, OpenAsItIsShowsTheDecodedTableAndTheEditsRefuse) {
    const Bytes before = foreign(false);
    writeBytes(m_path, before);
    loadFile(m_path);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(m_state.SheetPath, m_path);
    // Entries 0-199 as the table says, the rest empty; bytes 54-1077 would be header and a table
    // shifted by 21 entries.
    for (int i = 0; i < 256; ++i) {
        const QRgb expected = i < 200 ? qRgb(m_picture.table[static_cast<std::size_t>(i)][2],
                                             m_picture.table[static_cast<std::size_t>(i)][1],
                                             m_picture.table[static_cast<std::size_t>(i)][0])
                                      : qRgb(255, 255, 255);
        ASSERT_EQ(swatch(i), expected) << "swatch " << i;
    }
    ASSERT_NE(swatch(0), entryColour(before, 0));
    click("palette3");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_NE(m_messages[0].toStdString().find("not a 256 × 488 8-bit sheet"), std::string::npos);
    EXPECT_EQ(onDisk(), before);
}

TEST_F(ForeignSheetTest, TruecolourIsMatchedToTheSheetItCameFrom) {
    const Bytes like = makeSheet();
    const std::string likePath = m_folder.write("like.bmp", like);
    bmp_fixture::Picture picture;
    for (int e = 0; e < 256; ++e) {
        picture.table.push_back({like[entryAt(e)], like[entryAt(e) + 1], like[entryAt(e) + 2], 0});
    }
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            picture.indices.push_back(pixelAt(like, x, y));
        }
    }
    bmp_fixture::Layout layout;
    layout.bits = 24;
    const Bytes before = bmp_fixture::encode(picture, layout);
    writeBytes(m_path, before);

    // Opened as it is, the swatches stay empty.
    loadFile(m_path);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_NE(m_questions[0].toStdString().find("(40-byte header, 24-bit truecolour)"),
              std::string::npos);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(swatch(i), qRgb(255, 255, 255)) << "swatch " << i;
    }
    // Matching cancelled, the file stays; matched to the sheet, it is that sheet again.
    m_nextAnswer = ForeignSheet::Answer::MatchColours;
    loadFile(m_path);
    EXPECT_EQ(onDisk(), before);
    m_nextLike = QString::fromStdString(likePath);
    loadFile(m_path);
    Bytes expected = like;
    const Bytes sample = sheet::makeSampleSheet();
    std::copy(sample.begin(), sample.begin() + 54, expected.begin());
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(shows(expected));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
}

TEST_F(ForeignSheetTest, ASheetAsksNothing) {
    const Bytes bytes = makeSheet();
    loadSheet(bytes, "hero.bmp");
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_TRUE(shows(bytes));
    EXPECT_FALSE(feature<ui::UndoActions>().history().canUndo());
}

TEST_F(ForeignSheetTest, TheReleaseExportNamesNormalizeForADemoSheetItCouldFix) {
    TempFolder work;
    makeFolder(work.file("raw demo"));
    makeFolder(work.file("raw"));
    makeFolder(work.file("release"));
    const Bytes demo = foreign(true);
    writeBytes(work.file("raw demo/hero.bmp"), demo);
    writeBytes(work.file("raw/hero.bmp"), makeSheet());
    sheet::WorkingState state;
    state.WorkFolder = work.path();
    // The name holds a space, so the command quotes it as the platform's shell would.
#ifdef _WIN32
    const std::string quote = "\"";
#else
    const std::string quote = "'";
#endif
    EXPECT_EQ(messageOf([&] { sheet::BuildRelease(state, work.file("raw demo/")); }),
              work.file("raw demo/hero.bmp") + ": not a 256 × 488 8-bit sheet: " +
                  std::to_string(demo.size()) + " bytes long, not 126006; sheetpal-cli normalize " +
                  quote + work.file("raw demo/hero.bmp") + quote +
                  " rewrites it as one, keeping every pixel");
}

}  // namespace

namespace {

// Layouts the platform's reader cannot show (a 52- or 56-byte header, bit fields on indexed
// pixels) are drawn from what the bitmap reader decodes, opened as they are.
TEST_F(ForeignSheetTest, LayoutsThePlatformCannotShowAreDrawnFromTheDecodedPicture) {
    for (const auto& [infoSize, compression] :
         {std::pair<std::uint32_t, std::uint32_t>{52, 0}, {56, 0}, {40, 3}}) {
        SCOPED_TRACE(std::to_string(infoSize) + "-byte header, compression " +
                     std::to_string(compression));
        bmp_fixture::Layout layout;
        layout.infoSize = infoSize;
        layout.compression = compression;
        layout.coloursUsed = 200;
        writeBytes(m_path, bmp_fixture::encode(m_picture, layout));
        loadFile(m_path);
        ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
        // The picture the rewrite would make shows the same pixels.
        const Bytes sample = sheet::makeSampleSheet();
        const Bytes sheet =
            bmp_fixture::expectedSheet(m_picture, Bytes(sample.begin(), sample.begin() + 54));
        EXPECT_EQ(grabbed(sheetView()), expectedPicture(sheet));
        EXPECT_EQ(swatch(150), entryColour(sheet, 150));
    }
}

}  // namespace
