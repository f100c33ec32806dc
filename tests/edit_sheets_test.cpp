// The edit over many sheets: each sheet read, checked, changed and staged, the batch committed
// together, each sheet reported once its new bytes are in place, a failing sheet alone left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/files/file_layer.h"
#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using Kind = sheet::FileEvent::Kind;
using fixture::withBandMoved;
using fixture::withPaletteCopied;

// Records what the callback was told: the path, and the error text or an empty string on success.
struct Heard {
    std::string path;
    std::string error;
};

class EditSheets : public testing::Test {
protected:
    // Runs the edit and keeps what `done` heard, checking at each success that the sheet already
    // holds `expected(old bytes)` under its own name.
    std::vector<Heard> run(const std::vector<std::string>& paths, const sheet::SheetEdit& change,
                           Bytes (*expected)(const Bytes&)) {
        // Old bytes are taken before the edit; a missing file counts as empty.
        std::vector<Bytes> old;
        for (const std::string& path : paths) {
            old.push_back(fixture::fileExists(path) ? fixture::readBytes(path) : Bytes{});
        }
        std::vector<Heard> heard;
        sheet::EditSheets(
            m_state, paths, change, [&](const std::string& path, const sheet::SheetError* error) {
                heard.push_back({path, error != nullptr ? error->what() : ""});
                // Checking inside the callback proves that each success is reported only after its
                // new bytes are on disk under its own name.
                if (error == nullptr) {
                    // For a path given twice, this finds its first position.
                    const auto i = std::find(paths.begin(), paths.end(), path) - paths.begin();
                    EXPECT_EQ(fixture::readBytes(path), expected(old[static_cast<std::size_t>(i)]))
                        << path;
                }
            });
        return heard;
    }

    fixture::TempFolder m_folder;
    sheet::WorkingState m_state;
};

Bytes copiedOneOverFive(const Bytes& old) {
    return withPaletteCopied(old, 1, 5);
}

TEST_F(EditSheets, EverySheetIsReportedOnceInPlaceAndAFailingOneStopsNoOther) {
    const std::string a = m_folder.write("a.bmp", fixture::makeSheet());
    const std::string shortFile = m_folder.write("short.bmp", Bytes(5000, 1));
    const std::string missing = m_folder.file("missing.bmp");
    const std::string b = m_folder.write("b.bmp", fixture::makeUniformSheet(0x25));
    int hooks = 0;
    m_state.ReloadSheetView = [&] { ++hooks; };

    const std::vector<Heard> heard =
        run({a, shortFile, missing, b},
            sheet::copyPaletteChange(sheet::PaletteIndex::fromIndex(1),
                                     sheet::PaletteIndex::fromIndex(5)),
            copiedOneOverFive);

    // The failures are heard as they happen, the sheets once the batch is in place, in order.
    ASSERT_EQ(heard.size(), 4u);
    // short.bmp is too small to be a sheet and is refused after reading; missing.bmp cannot be
    // opened.
    EXPECT_EQ(heard[0].path, shortFile);
    EXPECT_NE(heard[0].error.find("not a 256"), std::string::npos) << heard[0].error;
    EXPECT_EQ(heard[1].path, missing);
    EXPECT_NE(heard[1].error.find("cannot open"), std::string::npos) << heard[1].error;
    EXPECT_EQ(heard[2].path, a);
    EXPECT_EQ(heard[2].error, "");
    EXPECT_EQ(heard[3].path, b);
    EXPECT_EQ(heard[3].error, "");
    // Failing sheets keep their bytes, and no file is created for the missing one.
    EXPECT_EQ(fixture::readBytes(shortFile), Bytes(5000, 1));
    EXPECT_FALSE(fixture::fileExists(missing));
    EXPECT_EQ(hooks, 0) << "the window's hooks belong to the edit of its one sheet";
    // Only the three original files remain, so no staged temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.bmp", "short.bmp"}));
}

TEST_F(EditSheets, AFlushThatFailsLeavesThatSheetOldAndTheOthersNew) {
    const Bytes sheet = fixture::makeSheet();
    const std::string a = m_folder.write("a.bmp", sheet);
    const std::string b = m_folder.write("b.bmp", sheet);
    const std::string c = m_folder.write("c.bmp", sheet);
    // Three reads of four steps and three stages of two; the second flush is step 12 + 6 + 3.
    m_state.Files.failStep(12 + 6 + 3, EIO);
    const std::vector<Heard> heard =
        run({a, b, c},
            sheet::copyPaletteChange(sheet::PaletteIndex::fromIndex(1),
                                     sheet::PaletteIndex::fromIndex(5)),
            copiedOneOverFive);
    ASSERT_EQ(heard.size(), 3u);
    // The failed flush is reported before the successes of the batch, and b keeps its old bytes
    // while a and c are changed.
    EXPECT_EQ(heard[0].path, b);
    EXPECT_NE(heard[0].error.find("b.bmp: cannot flush to disk"), std::string::npos)
        << heard[0].error;
    EXPECT_EQ(fixture::readBytes(b), sheet);
    EXPECT_EQ(heard[1].path, a);
    EXPECT_EQ(heard[2].path, c);
}

TEST_F(EditSheets, ASheetNamedTwiceIsEditedTwice) {
    const Bytes sheet = fixture::makeSheet();
    const std::string a = m_folder.write("a.bmp", sheet);
    const std::string b = m_folder.write("b.bmp", sheet);
    std::vector<std::string> heard;
    // The second edit of a starts from the bytes the first left, so a ends with the band moved
    // twice.
    sheet::EditSheets(m_state, {a, b, a}, sheet::newLayoutChange(),
                      [&](const std::string& path, const sheet::SheetError* error) {
                          EXPECT_EQ(error, nullptr) << error->what();
                          heard.push_back(path);
                      });
    EXPECT_EQ(heard, (std::vector<std::string>{a, b, a}));
    EXPECT_EQ(fixture::readBytes(a), withBandMoved(withBandMoved(sheet, true), true));
    EXPECT_EQ(fixture::readBytes(b), withBandMoved(sheet, true));
}

// More sheets than a batch holds: never more than FileLayer::kMaxStaged temporary files at once,
// every sheet edited, and each batch's folder flushed once.
TEST_F(EditSheets, ManySheetsAreCommittedInBatchesOfAtMostTheLimit) {
    // Going 20 over the limit forces a second batch of 20 sheets.
    const std::size_t count = sheet::FileLayer::kMaxStaged + 20;
    const Bytes sheet = fixture::makeSheet();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i) {
        paths.push_back(m_folder.write("s" + std::to_string(i) + ".bmp", sheet));
    }
    std::vector<sheet::FileEvent> log;
    m_state.Files.recordTo(&log);
    std::size_t done = 0;
    sheet::EditSheets(m_state, paths,
                      sheet::copyPaletteChange(sheet::PaletteIndex::fromIndex(1),
                                               sheet::PaletteIndex::fromIndex(5)),
                      [&](const std::string&, const sheet::SheetError* error) {
                          EXPECT_EQ(error, nullptr);
                          ++done;
                      });
    m_state.Files.recordTo(nullptr);
    EXPECT_EQ(done, count);
    std::size_t open = 0;
    std::size_t most = 0;
    std::size_t folderFlushes = 0;
    // Creates minus renames counts the temporary files alive at once, since each rename puts one
    // in a sheet's place.
    for (const sheet::FileEvent& e : log) {
        open += e.kind == Kind::Create ? 1 : 0;
        open -= e.kind == Kind::Rename ? 1 : 0;
        most = std::max(most, open);
        folderFlushes += e.kind == Kind::FolderFlush ? 1 : 0;
    }
    // The peak must reach the limit exactly, because the first batch fills it.
    EXPECT_EQ(most, sheet::FileLayer::kMaxStaged);
    // There are two batches and one folder flush per batch.
    EXPECT_EQ(folderFlushes, 2u);
    for (const std::string& path : paths) {
        ASSERT_EQ(fixture::readBytes(path), withPaletteCopied(sheet, 1, 5)) << path;
    }
}

}  // namespace
