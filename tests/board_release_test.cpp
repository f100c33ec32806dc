#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "tests/feature_fixture.h"
#include "ui/board/board_release.h"
#include "ui/board/release_plan_dialog.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"

// "Write release…" of the variant board: the dry run's list wraps a long refusal and marks the
// refusals apart from the files, and the progress bar's Cancel stops the export between two
// files, with the summary saying how many were written.
namespace {

using namespace fixture;

class BoardReleaseRunTest : public FeatureTest {
protected:
    BoardReleaseRunTest() {
        makeFolder(m_work.file("raw demo"));
        makeFolder(m_work.file("raw"));
        makeFolder(m_work.file("release"));
        writeBytes(m_work.file("raw demo/hero.bmp"), makeSheet());
        writeBytes(m_work.file("raw/hero.bmp"), makeSheetWithOldBlock());
    }

    ui::VariantBoard& board() { return feature<ui::ShowVariants>().board(); }

    void answerDialogs() {
        ui::BoardRelease::Dialogs dialogs;
        dialogs.chooseFolder = [this](QWidget*, const QString&) {
            return std::optional(QString::fromStdString(m_work.path()));
        };
        dialogs.confirm = [](QWidget*, const QString&, const QList<ui::PlanLine>&, bool) {
            return true;
        };
        dialogs.report = [this](QWidget*, const QString& summary) { m_summary = summary; };
        board().release().setDialogs(dialogs);
    }

    TempFolder m_work;
    QString m_summary;
};

TEST_F(BoardReleaseRunTest, CancelStopsBetweenTwoFilesAndTheSummarySaysHowManyWereWritten) {
    loadSheet(makeSheet(), "hero.bmp");
    board().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board()));
    answerDialogs();
    // The bar opens at once here, so that its Cancel can be clicked as the fourth file is due.
    board().release().setProgressDelay(0);
    bool clicked = false;
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* progress = board().findChild<QProgressDialog*>();
        if (clicked || progress == nullptr || !progress->isVisible() || progress->value() < 3) {
            return;
        }
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr) << "the progress bar has no Cancel";
        cancel->click();
        clicked = true;
    });
    clicker.start();
    board().release().run();
    clicker.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(m_work.entries("release"),
              (std::vector<std::string>{"hero_S1.bmp", "hero_S2.bmp", "hero_S3.bmp"}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(readBytes(m_work.file("release/hero_S" + std::to_string(n) + ".bmp")),
                  withPaletteCopied(makeSheet(), n - 1, 0));
    }
    EXPECT_TRUE(m_summary.startsWith("Cancelled: wrote 3 of 16 files into"))
        << m_summary.toStdString();
}

TEST_F(BoardReleaseRunTest, AQuickExportOpensNoProgressWindow) {
    loadSheet(makeSheet(), "hero.bmp");
    board().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board()));
    answerDialogs();
    bool opened = false;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const auto* progress = board().findChild<QProgressDialog*>();
        opened = opened || (progress != nullptr && progress->isVisible());
    });
    watcher.start();
    QElapsedTimer took;
    took.start();
    board().release().run();
    const qint64 elapsed = took.elapsed();
    watcher.stop();
    EXPECT_EQ(m_work.entries("release").size(), 16U);
    EXPECT_TRUE(m_summary.startsWith("Wrote 16 files into")) << m_summary.toStdString();
    // Sixteen files take well under the second after which the bar opens; a machine slow
    // enough to take longer may show it.
    if (elapsed < 1000) {
        EXPECT_FALSE(opened) << "the progress window opened for " << elapsed << " ms";
    }
}

// The dry run names a missing release folder, and the command that makes it, as the platform
// writes paths, though the folder dialog gives the work folder with forward slashes as Qt does.
TEST_F(BoardReleaseRunTest, TheDryRunNamesAMissingReleaseFolderAsThePlatformWritesIt) {
    TempFolder work;
    makeFolder(work.file("raw demo"));
    makeFolder(work.file("raw"));
    writeBytes(work.file("raw demo/hero.bmp"), makeSheet());
    writeBytes(work.file("raw/hero.bmp"), makeSheetWithOldBlock());
    loadSheet(makeSheet(), "hero.bmp");
    QList<ui::PlanLine> shown;
    ui::BoardRelease::Dialogs dialogs;
    // With forward slashes, as Qt's folder dialog gives every path.
    dialogs.chooseFolder = [&](QWidget*, const QString&) {
        return std::optional(QDir::fromNativeSeparators(QString::fromStdString(work.path())));
    };
    dialogs.confirm = [&](QWidget*, const QString&, const QList<ui::PlanLine>& lines, bool) {
        shown = lines;
        return false;
    };
    dialogs.report = [this](QWidget*, const QString& summary) { m_summary = summary; };
    board().release().setDialogs(dialogs);
    board().release().run();

    const std::string release = shownPath(work.path() + "/release/");
#ifdef _WIN32
    const std::string makeFolders = "mkdir ";
#else
    const std::string makeFolders = "mkdir -p ";
#endif
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().refused);
    EXPECT_EQ(shown.front().text.toStdString(),
              "refused: " + release +
                  ": the release folder is missing; the export writes into it and does not "
                  "create it (there is no folder " +
                  release + "; " + makeFolders + release + " makes it)");
#ifdef _WIN32
    for (const ui::PlanLine& line : shown) {
        EXPECT_FALSE(line.text.contains(QLatin1Char('/'))) << line.text.toStdString();
    }
#endif
    EXPECT_TRUE(m_summary.isEmpty()) << m_summary.toStdString();
}

TEST_F(BoardReleaseRunTest, TheDryRunWrapsALongRefusalAndMarksRefusalsApart) {
    const QString longRefusal =
        "refused: " + QString(
                          "raw/hero.bmp cannot be read: it is not a 256 x 488 8-bit "
                          "sheet, and the export stops here; ")
                          .repeated(4);
    const QList<ui::PlanLine> lines = {{"release/hero_S1.bmp", false}, {longRefusal, true}};
    ui::ReleasePlanDialog dialog(nullptr, "1 file to write, 1 refusal.", lines, true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    QListWidget* list = dialog.list();
    const QRect viewport = list->viewport()->rect();
    const QRect file = list->visualItemRect(list->item(0));
    const QRect refusal = list->visualItemRect(list->item(1));
    // The refusal's words stand on several lines within the list's width, with no scroll bar.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_LE(refusal.right(), viewport.right());
    EXPECT_GE(refusal.height(), 3 * list->fontMetrics().height()) << refusal.height();
    EXPECT_LT(file.height(), 2 * list->fontMetrics().height());
    // A refusal carries a sign and a colour of its own; a file neither.
    EXPECT_FALSE(list->item(1)->icon().isNull());
    EXPECT_TRUE(list->item(0)->icon().isNull());
    EXPECT_NE(list->item(1)->foreground().color(), list->item(0)->foreground().color());
}

}  // namespace
