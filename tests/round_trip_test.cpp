// The sheet open in the window while another program saves it, as GIMP, ImageMagick and netpbm
// save it (a temporary file renamed over the sheet): the outside change asked about as a load
// is, put back in the window's colour order, undone and redone as one step; and the files the
// edits will refuse said so at once, each refusal with its way out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli_context.h"
#include "sheet/sample_sheet.h"
#include "tests/feature_fixture.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace {

using namespace fixture;
using ui::ForeignSheet;
using ui::OutsideChangeReload;

Bytes programOutput(const std::string& name) {
    return readBytes(std::string(SHEETPAL_BMP_FIXTURES) + "/" + name);
}

std::uint32_t le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// An uncompressed, bottom-up 8-bit 256 x 488 bitmap of any header, read from its own fields: the
// entry of the pixel at (x, y) counted from the top, and an entry's colour.
struct PlainBitmap {
    const Bytes& bytes;
    std::size_t pixels() const { return le32(bytes, 10); }
    std::size_t table() const { return 14 + le32(bytes, 14); }
    int entryAt(int x, int y) const { return bytes[pixels() + 256 * (487 - y) + x]; }
    QRgb colour(int e) const {
        const std::size_t at = table() + 4 * static_cast<std::size_t>(e);
        return qRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
    QImage picture() const {
        QImage image(256, 488, QImage::Format_RGB32);
        for (int y = 0; y < 488; ++y) {
            for (int x = 0; x < 256; ++x) {
                image.setPixel(x, y, colour(entryAt(x, y)));
            }
        }
        return image;
    }
    std::uint32_t count(int e) const {
        std::uint32_t n = 0;
        for (int y = 0; y < 488; ++y) {
            for (int x = 0; x < 256; ++x) {
                n += entryAt(x, y) == e ? 1 : 0;
            }
        }
        return n;
    }
};

QString hex(QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

class RoundTripTest : public FeatureTest {
protected:
    // The sample sheet open in the window, as the modder's loop starts.
    void openSample() {
        writeBytes(m_path, m_sample);
        loadFile(m_path);
        ASSERT_TRUE(shows(m_sample));
    }
    // Another program saves `bytes` over the open sheet: a temporary file renamed over it.
    void saveOver(const Bytes& bytes) {
        const std::string temp = m_folder.file(".hero.bmp.saving");
        writeBytes(temp, bytes);
        std::filesystem::rename(temp, m_path);
    }
    bool waitForQuestion(int count = 1) {
        return eventually([&] { return m_questions.size() >= count; });
    }
    QRgb swatch(int i) const {
        const auto& panel =
            i < 128 ? m_form->context().swatches.sprite() : m_form->context().swatches.portrait();
        return panel.surface().pixel(cellCentre(i % 128));
    }
    ui::UndoActions& undo() const { return feature<ui::UndoActions>(); }
    QString joined(const QStringList& list) const { return list.join("\n"); }

    const Bytes m_sample = sheet::makeSampleSheet();
};

// GIMP's default export over the open sheet: the load's question, the rewrite normalize makes,
// and the outside change and the rewrite as two steps back to the window's bytes.
TEST_F(RoundTripTest, GimpsExportOverTheSheetAsksAsALoadAndUndoesToTheSheetsBytes) {
    openSample();
    const Bytes gimp = programOutput("gimp_default.bmp");
    m_nextAnswer = ForeignSheet::Answer::Rewrite;
    saveOver(gimp);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(m_questions[0].toStdString(),
              "hero.bmp was just saved by another program (124-byte header, 256 colours). "
              "Sheetpal edits only standard sheets. Rewrite it as a standard sheet, keeping every "
              "pixel?");
    EXPECT_FALSE(m_offers[0].truecolour);

    // The same bytes as normalize makes of GIMP's file.
    const std::string copy = m_folder.write("copy.bmp", gimp);
    std::ostringstream out, err;
    ASSERT_EQ(cli::runCli({"normalize", copy}, out, err), 0) << err.str();
    ASSERT_TRUE(eventually([&] { return onDisk() == readBytes(copy); }));
    EXPECT_TRUE(shows(readBytes(copy)));
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();

    ASSERT_EQ(undo().history().undoSteps(), 2u);
    undoKey();
    EXPECT_EQ(onDisk(), gimp);
    EXPECT_EQ(undo().undoAction()->text(), "Undo Changed by another program");
    undoKey();
    EXPECT_EQ(onDisk(), m_sample);
    EXPECT_TRUE(shows(m_sample));
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), gimp);
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
}

// Opened as it is, GIMP's file is shown from its own table, said at once to be refused by the
// edits, and the edit's refusal names the way out.
TEST_F(RoundTripTest, GimpsExportOpenedAsItIsIsDescribedFromItsOwnTable) {
    openSample();
    const Bytes gimp = programOutput("gimp_default.bmp");
    saveOver(gimp);
    ASSERT_TRUE(eventually([&] { return !m_notices.isEmpty(); }));
    EXPECT_EQ(m_notices.back().toStdString(),
              "hero.bmp is shown as it is, but it is not a 256 × 488 8-bit sheet (126090 bytes "
              "long, not 126006): edits will refuse it; load it again and choose Rewrite to make "
              "it a standard sheet, keeping every pixel");
    const PlainBitmap file{gimp};
    EXPECT_EQ(grabbed(sheetView()), file.picture());

    // Swatch, tooltip and count of the entry the picture draws, not of bytes 54-1077.
    for (int e : {0, 9, 37, 200}) {
        ASSERT_EQ(swatch(e), file.colour(e)) << "swatch " << e;
    }
    const QString tip = toolTipAt(panel("Image2"), cellCentre(9));
    EXPECT_TRUE(tip.startsWith("Palette 1, colour 9 (entry 9): " + hex(file.colour(9))))
        << tip.toStdString();
    EXPECT_NE(tip.indexOf(QLocale(QLocale::English).toString(file.count(9)) + " pixels"), -1)
        << tip.toStdString();
    // Resting there highlights the pixels of that entry of GIMP's table, the others dimmed.
    QImage highlighted = file.picture();
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (file.entryAt(x, y) != 9) {
                const QRgb c = highlighted.pixel(x, y);
                highlighted.setPixel(x, y, qRgb(qRed(c) / 4, qGreen(c) / 4, qBlue(c) / 4));
            }
        }
    }
    EXPECT_EQ(grabbed(sheetView()), highlighted);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &escape);
    EXPECT_EQ(grabbed(sheetView()), file.picture());
    // The pixel tooltip names the entry that pixel's byte gives in GIMP's file.
    const int e = file.entryAt(100, 300);
    EXPECT_EQ(toolTipAt(sheetView(), QPoint(100, 300)),
              QStringLiteral("x 100, y 300: palette %1, colour %2").arg(e / 16 + 1).arg(e % 16));

    click("palette3");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_NE(m_messages[0].indexOf("not a 256 × 488 8-bit sheet"), -1);
    EXPECT_TRUE(m_messages[0].endsWith(
        "; load it again and choose Rewrite to make it a standard sheet, keeping every pixel"))
        << m_messages[0].toStdString();
    EXPECT_EQ(onDisk(), gimp);

    // Export is refused before any file dialog.
    contextMenu("Image2", cellCentre(0), "Export palette 1…");
    EXPECT_TRUE(m_fileAsked.isEmpty()) << joined(m_fileAsked).toStdString();
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_NE(m_messages[1].indexOf("choose Rewrite"), -1) << m_messages[1].toStdString();
}

TEST_F(RoundTripTest, CancelKeepsTheSheetAsItWasShown) {
    openSample();
    m_nextAnswer = ForeignSheet::Answer::Cancel;
    saveOver(programOutput("gimp_default.bmp"));
    ASSERT_TRUE(waitForQuestion());
    QTest::qWait(300);
    EXPECT_TRUE(shows(m_sample));
    EXPECT_EQ(m_form->document().bytes(), m_sample);
    EXPECT_FALSE(undo().history().canUndo());
    EXPECT_TRUE(m_notices.isEmpty()) << joined(m_notices).toStdString();

    // At a load, Cancel keeps the sheet loaded before as well.
    const std::string other = m_folder.write("gimp.bmp", programOutput("gimp_default.bmp"));
    loadFile(other);
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_TRUE(shows(m_sample));
}

// A second save while the question is open waits for its answer, and is then taken in turn.
TEST_F(RoundTripTest, ASaveWhileTheQuestionIsOpenIsTakenAfterItsAnswer) {
    openSample();
    const Bytes gimp = programOutput("gimp_default.bmp");
    int open = 0;
    int most = 0;
    feature<ForeignSheet>().setQuestion([&](const QString& question, const ForeignSheet::Offer&) {
        m_questions << question;
        most = std::max(most, ++open);
        if (m_questions.size() == 1) {
            // The other program saves again, one byte changed, while the box is up.
            Bytes again = gimp;
            again[again.size() - 1] ^= 0xFF;
            saveOver(again);
            QTest::qWait(500);
        }
        --open;
        return ForeignSheet::Answer::OpenAsItIs;
    });
    saveOver(gimp);
    ASSERT_TRUE(waitForQuestion(2));
    EXPECT_EQ(most, 1);
    ASSERT_TRUE(eventually([&] { return m_form->document().bytes() == onDisk(); }));
    EXPECT_EQ(undo().history().undoSteps(), 2u);
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
}

// A truecolour save over the sheet offers the sheet as the window had it to match colours to.
TEST_F(RoundTripTest, TruecolourOverTheSheetMatchesToTheSheetAsItWas) {
    openSample();
    // ImageMagick's truecolour file of the sample: every pixel's colour is one of the sample's.
    m_nextAnswer = ForeignSheet::Answer::MatchLastSheet;
    saveOver(programOutput("im_truecolour24.bmp"));
    ASSERT_TRUE(waitForQuestion());
    EXPECT_TRUE(m_offers[0].truecolour);
    EXPECT_TRUE(m_offers[0].lastSheet);
    EXPECT_NE(m_questions[0].indexOf("as Sheetpal had it a moment ago"), -1);
    ASSERT_TRUE(eventually([&] { return onDisk().size() == 126006; }));
    // Matched to the sheet, each pixel takes the sheet's own index back.
    const Bytes written = onDisk();
    EXPECT_TRUE(std::equal(written.begin() + 54, written.end(), m_sample.begin() + 54));
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
}

TEST_F(RoundTripTest, TruecolourOpenedAsItIsHasNoColoursAndItsTooltipsSaySo) {
    const Bytes truecolour = programOutput("im_truecolour24.bmp");
    writeBytes(m_path, truecolour);
    loadFile(m_path);
    for (int e : {0, 100, 255}) {
        ASSERT_EQ(swatch(e), qRgb(255, 255, 255)) << "swatch " << e;
    }
    EXPECT_EQ(toolTipAt(panel("Image2"), cellCentre(9)).toStdString(),
              "Palette 1, colour 9 (entry 9): no colour, the picture is truecolour and has no "
              "colour table");
    // 24-bit rows, bottom-up, from the file's own fields.
    const std::size_t at = le32(truecolour, 10) + 3 * (256 * (487 - 40) + 20);
    const QRgb colour = qRgb(truecolour[at + 2], truecolour[at + 1], truecolour[at]);
    EXPECT_EQ(toolTipAt(sheetView(), QPoint(20, 40)),
              "x 20, y 40: " + hex(colour) + ", truecolour, no colour table");
}

// netpbm's rewrite of the open sheet keeps every pixel's colour in a table of its own order:
// the window says so and puts the colours back, one step; kept, the change is one step too.
class NetpbmRoundTripTest : public RoundTripTest {
protected:
    // The sample after "Switch to palettes 3-11", as netpbm read it.
    void openSwitched() {
        openSample();
        click("palette3");
        m_switched = onDisk();
        ASSERT_NE(m_switched, m_sample);
    }
    const Bytes m_netpbm = programOutput("netpbm_palettes3.bmp");
    Bytes m_switched;
};

TEST_F(NetpbmRoundTripTest, ItsOrderIsPutBackInTheSheetsOrder) {
    openSwitched();
    m_nextOrderAnswer = OutsideChangeReload::OrderAnswer::PutBack;
    saveOver(m_netpbm);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_NE(m_questions[0].indexOf("put its colours in an order of its own"), -1);
    ASSERT_TRUE(eventually([&] { return onDisk() == m_switched; }));
    EXPECT_TRUE(shows(m_switched));
    // The palette switch, the outside change and the put-back, named by what it did.
    ASSERT_EQ(undo().history().undoSteps(), 3u);
    EXPECT_EQ(undo().undoAction()->text(), "Undo Put back in Sheetpal's order");
    undoKey();
    EXPECT_EQ(onDisk(), m_netpbm);
    EXPECT_TRUE(shows(m_netpbm));

    // Put back, the palette buttons work on the sheet's own colours again.
    keys(Qt::Key_Y, Qt::ControlModifier);
    click("palette4");
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
    const Bytes edited = onDisk();
    EXPECT_TRUE(std::equal(edited.begin() + 54, edited.begin() + 1078, m_sample.begin() + 54));
}

TEST_F(NetpbmRoundTripTest, ItsOrderKeptIsOneStepAndUndoRefusesALaterChange) {
    openSwitched();
    saveOver(m_netpbm);
    ASSERT_TRUE(waitForQuestion());
    ASSERT_TRUE(eventually([&] { return shows(m_netpbm); }));
    // Its tooltips count the pixels of the table drawn.
    const PlainBitmap file{m_netpbm};
    const QString tip = toolTipAt(panel("Image2"), cellCentre(3));
    EXPECT_TRUE(tip.startsWith("Palette 1, colour 3 (entry 3): " + hex(file.colour(3)) + ", "))
        << tip.toStdString();
    EXPECT_NE(tip.indexOf(QLocale(QLocale::English).toString(file.count(3))), -1)
        << tip.toStdString();
    EXPECT_EQ(undo().undoAction()->text(), "Undo Changed by another program");
    undoKey();
    EXPECT_EQ(onDisk(), m_switched);
    EXPECT_TRUE(shows(m_switched));
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(onDisk(), m_netpbm);

    // Changed again since: undo refuses, as for any change the window did not see written.
    writeBytes(m_path, otherSheet());
    undoKey();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_NE(m_messages[0].indexOf("changed by another program since"), -1);
    EXPECT_EQ(onDisk(), otherSheet());
}

// A file cut short is refused with the reader's reason, and the view keeps what it showed: two
// loads show the same, and neither shows bytes the file does not hold.
TEST_F(RoundTripTest, AFileCutShortIsRefusedAndTheViewKeepsWhatItShowed) {
    openSample();
    const QImage before = grabbed(sheetView());
    Bytes cut = programOutput("gimp_default.bmp");
    cut.resize(90000);
    const std::string path = m_folder.write("cut.bmp", cut);
    loadFile(path);
    loadFile(path);
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_NE(m_messages[0].indexOf("cut short"), -1) << m_messages[0].toStdString();
    EXPECT_EQ(m_messages[1], m_messages[0]);
    EXPECT_EQ(grabbed(sheetView()), before);
    EXPECT_EQ(m_state.SheetPath, m_path);

    // Saved over the open sheet, it is refused the same way.
    saveOver(cut);
    ASSERT_TRUE(eventually([&] { return m_messages.size() == 3; }));
    EXPECT_NE(m_messages[2].indexOf("cut short"), -1) << m_messages[2].toStdString();
    EXPECT_EQ(grabbed(sheetView()), before);
}

TEST_F(RoundTripTest, APictureOfAnotherSizeIsShownAndSaidToBeRefused) {
    const Bytes crop = programOutput("other_size/im_crop_128x96.bmp");
    writeBytes(m_path, crop);
    loadFile(m_path);
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0].toStdString(),
              "hero.bmp is shown as it is, but it is not a 256 × 488 8-bit sheet (13366 bytes "
              "long, not 126006): edits will refuse it");
    EXPECT_EQ(m_form->document().picture().size(), QSize(128, 96));
}

TEST_F(RoundTripTest, AReadOnlySheetIsSaidSoAtLoad) {
    writeBytes(m_path, m_sample);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // Writable again at the end, so that the folder can be removed on Windows too.
    struct Restore {
        std::string path;
        ~Restore() { std::filesystem::permissions(path, std::filesystem::perms::owner_all); }
    } restore{m_path};
    loadFile(m_path);
    // The file layer's own words for why and the way out (chmod here, the Read-only attribute
    // on Windows), passed on at load and again by the edit's refusal.
    const auto block = m_state.Files.whyNotWritable(m_path);
    ASSERT_TRUE(block);
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0].toStdString(), "hero.bmp opened read-only: edits will be refused (" +
                                              block->reason + "); " + block->wayOut);
    click("palette3");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_NE(m_messages[0].indexOf(QString::fromStdString(block->wayOut)), -1)
        << m_messages[0].toStdString();
    EXPECT_EQ(onDisk(), m_sample);
}

// Deleted or moved while open: said at once, and every edit refused until a load, even once a
// file of that name is back.
TEST_F(RoundTripTest, ASheetDeletedOrMovedIsSaidSoAndEditsWaitForALoad) {
    const std::string refusal =
        "hero.bmp was deleted or moved while it was open: edits are refused until a sheet is "
        "loaded again (Load a spritesheet)";
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "deleted");
        m_notices.clear();
        m_messages.clear();
        openSample();
        click("palette5");
        const Bytes edited = onDisk();
        if (moved) {
            std::filesystem::rename(m_path, m_folder.file("elsewhere.bmp"));
        } else {
            std::filesystem::remove(m_path);
        }
        ASSERT_TRUE(eventually([&] { return !m_notices.isEmpty(); }));
        EXPECT_EQ(m_notices.back().toStdString(),
                  "hero.bmp was deleted or moved while it was open: edits are refused until a "
                  "sheet is loaded again. The window still shows it: \"Save as…\" in the "
                  "window's menu writes it to a file");
        EXPECT_TRUE(shows(edited));
        // A file of that name back again is not loaded by that: edits and undo still wait.
        writeBytes(m_path, m_sample);
        click("palette3");
        undoKey();
        ASSERT_EQ(m_messages.size(), 2);
        EXPECT_EQ(m_messages[0].toStdString(), refusal);
        EXPECT_EQ(m_messages[1].toStdString(), refusal);
        EXPECT_EQ(onDisk(), m_sample);
        m_messages.clear();
        loadFile(m_path);
        click("palette3");
        EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
        EXPECT_NE(onDisk(), m_sample);
    }
}

// A palette file dropped on a palette's swatch rows fills that palette: one undo step.
TEST_F(RoundTripTest, APaletteFileDroppedOnAPalettesRowsIsImportedThere) {
    openSample();
    const std::string hexFile = m_folder.write(
        "eight.hex", textBytes("ff0000\n00ff00\n0000ff\n101010\n202020\n303030\n404040\n505050\n"));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(hexFile))});
    ui::SwatchPanel* target = panel("Image2");
    // Palette 3's rows: pixel rows 48-71.
    const QPoint at(30, 50);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    QCoreApplication::processEvents();
    delete data;

    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages).toStdString();
    Bytes expected = m_sample;
    const int colours[8][3] = {{255, 0, 0},  {0, 255, 0},  {0, 0, 255},  {16, 16, 16},
                               {32, 32, 32}, {48, 48, 48}, {64, 64, 64}, {80, 80, 80}};
    for (int c = 0; c < 8; ++c) {
        const std::size_t e = entryAt(2 * 16 + c);
        expected[e] = static_cast<std::uint8_t>(colours[c][2]);
        expected[e + 1] = static_cast<std::uint8_t>(colours[c][1]);
        expected[e + 2] = static_cast<std::uint8_t>(colours[c][0]);
    }
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(m_state.SheetPath, m_path) << "the palette file is not loaded as a picture";
    ASSERT_FALSE(m_notices.isEmpty());
    EXPECT_TRUE(m_notices.back().startsWith("Palette 3 read from eight.hex: 8 colours"))
        << m_notices.back().toStdString();
    EXPECT_EQ(undo().history().undoSteps(), 1u);
    undoKey();
    EXPECT_EQ(onDisk(), m_sample);
}

}  // namespace

namespace {

using RoundTripBoxTest = fixture::FeatureTest;

// Presses `key` in the box that the next call opens.
void pressInNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, key);
    });
}

// Enter never picks an answer that writes; Esc cancels.
TEST_F(RoundTripBoxTest, EnterPicksNoAnswerThatWritesAndEscCancels) {
    using Answer = ui::ForeignSheet::Answer;
    using Order = ui::OutsideChangeReload::OrderAnswer;
    for (const ui::ForeignSheet::Offer offer :
         {ui::ForeignSheet::Offer{false, false}, ui::ForeignSheet::Offer{true, false},
          ui::ForeignSheet::Offer{true, true}}) {
        pressInNextBox(Qt::Key_Return);
        EXPECT_EQ(ui::ForeignSheet::askInBox(*m_form, "?", offer), Answer::OpenAsItIs);
        pressInNextBox(Qt::Key_Escape);
        EXPECT_EQ(ui::ForeignSheet::askInBox(*m_form, "?", offer), Answer::Cancel);
    }
    pressInNextBox(Qt::Key_Return);
    EXPECT_EQ(ui::OutsideChangeReload::askOrderInBox(*m_form, "?"), Order::KeepTheirs);
    pressInNextBox(Qt::Key_Escape);
    EXPECT_EQ(ui::OutsideChangeReload::askOrderInBox(*m_form, "?"), Order::Cancel);
}

}  // namespace

namespace {

using PaletteDropTest = fixture::FeatureTest;

TEST_F(PaletteDropTest, APaletteFileDroppedBesideTheSwatchesSaysWhereToDropIt) {
    const fixture::Bytes sheet = fixture::makeSheet();
    loadSheet(sheet, "hero.bmp");
    const std::string hexFile = m_folder.write("eight.hex", fixture::textBytes("ff0000\n"));
    drop(QString::fromStdString(hexFile));
    ASSERT_EQ(m_messages.size(), 1);
    // The file named as the file layer names it: the platform's separators.
    EXPECT_TRUE(m_messages[0].endsWith(
        "eight.hex: a palette file, not a picture; drop it on a palette's swatch rows to import "
        "it there"))
        << m_messages[0].toStdString();
    EXPECT_EQ(m_state.SheetPath, m_path);
    EXPECT_EQ(onDisk(), sheet);
}

}  // namespace
