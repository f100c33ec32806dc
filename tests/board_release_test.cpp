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

#include "tests/board_fixture.h"
#include "ui/board/variant_board.h"
#include "ui/dialogs/board_release.h"
#include "ui/dialogs/release_plan_dialog.h"

// "Write release…" of the variant board: the dry run is shown before any file is written, a
// refusal or a cancelled dry run writes nothing, a failed export says how many files it wrote,
// the dry run's list wraps a long refusal and marks the refusals apart from the files, and the
// progress bar's Cancel stops the export between two files, with the summary saying how many
// were written.
namespace {

using namespace fixture;

// A work folder with one demo sheet and its raw sheet, and the release folder when asked.
class BoardReleaseTest : public BoardTest {
protected:
    void makeWorkFolder(bool withRelease) {
        makeFolder(m_work.file("raw demo"));
        makeFolder(m_work.file("raw"));
        if (withRelease) {
            makeFolder(m_work.file("release"));
        }
        writeBytes(m_work.file("raw demo/hero.bmp"), m_demo);
        writeBytes(m_work.file("raw/hero.bmp"), m_raw);
    }

    void answerDialogs(bool write) {
        ui::BoardRelease::Dialogs dialogs;
        dialogs.chooseFolder = [this](QWidget*, const QString& start) {
            m_startFolder = start;
            return std::optional(QString::fromStdString(m_work.path()));
        };
        dialogs.confirm = [this, write](QWidget*, const QString& heading,
                                        const QList<ui::PlanLine>& lines, bool canWrite) {
            m_heading = heading;
            m_lines.clear();
            for (const ui::PlanLine& line : lines) {
                m_lines << line.text;
            }
            m_canWrite = canWrite;
            m_releaseWhileAsked = m_work.entries("release");
            return write;
        };
        dialogs.report = [this](QWidget*, const QString& summary) { m_summary = summary; };
        board().release().setDialogs(dialogs);
    }

    void writeRelease() {
        QTest::mouseClick(board().findChild<QPushButton*>("writeRelease"), Qt::LeftButton);
    }

    TempFolder m_work;
    Bytes m_demo = makeSheet();
    Bytes m_raw = makeSheetWithOldBlock();
    QString m_startFolder;
    QString m_heading;
    QStringList m_lines;
    bool m_canWrite = false;
    std::vector<std::string> m_releaseWhileAsked;
    QString m_summary;
};

// The work folder made with its release folder before each test.
class BoardReleaseRunTest : public BoardReleaseTest {
protected:
    BoardReleaseRunTest() { makeWorkFolder(true); }
};

TEST_F(BoardReleaseRunTest, CancelStopsBetweenTwoFilesAndTheSummarySaysHowManyWereWritten) {
    loadSheet(makeSheet(), "hero.bmp");
    board().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board()));
    answerDialogs(true);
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
    answerDialogs(true);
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

TEST_F(BoardReleaseTest, WriteReleaseShowsTheDryRunThenWritesEveryFile) {
    makeWorkFolder(true);
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    answerDialogs(true);
    const QString current = QString::fromStdString(currentFolder());
    const std::string workFolder = m_state.WorkFolder;
    writeRelease();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(m_startFolder, current);
    EXPECT_TRUE(m_canWrite);
    EXPECT_TRUE(m_heading.startsWith("16 files to write")) << m_heading.toStdString();
    ASSERT_EQ(m_lines.size(), 16);
    EXPECT_TRUE(m_lines[0].endsWith("hero_S1.bmp")) << m_lines[0].toStdString();
    EXPECT_TRUE(m_lines[15].endsWith("hero_P8.bmp")) << m_lines[15].toStdString();
    // Nothing was written while the dry run was shown.
    EXPECT_TRUE(m_releaseWhileAsked.empty());

    std::vector<std::string> expected;
    for (const char* kind : {"P", "S"}) {
        for (int n = 1; n <= 8; ++n) {
            expected.push_back(std::string("hero_") + kind + std::to_string(n) + ".bmp");
        }
    }
    EXPECT_EQ(m_work.entries("release"), expected);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(readBytes(m_work.file("release/hero_S" + std::to_string(n) + ".bmp")),
                  withPaletteCopied(m_demo, n - 1, 0));
    }
    EXPECT_TRUE(m_summary.startsWith("Wrote 16 files into")) << m_summary.toStdString();
    // The window's own work folder and sheet are as they were.
    EXPECT_EQ(m_state.WorkFolder, workFolder);
    EXPECT_EQ(onDisk(), makeSheet());
}

TEST_F(BoardReleaseTest, ARefusalIsShownAndNothingIsWritten) {
    makeWorkFolder(false);
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    answerDialogs(true);
    writeRelease();
    EXPECT_FALSE(m_canWrite);
    ASSERT_FALSE(m_lines.isEmpty());
    EXPECT_TRUE(m_lines[0].startsWith("refused: ")) << m_lines[0].toStdString();
    EXPECT_TRUE(m_lines[0].contains("release")) << m_lines[0].toStdString();
    EXPECT_TRUE(m_summary.isEmpty());
    EXPECT_FALSE(fileExists(m_work.file("release")));
}

TEST_F(BoardReleaseTest, AFailedExportIsReportedWithTheFilesWrittenBeforeIt) {
    makeWorkFolder(true);
    // A folder where the first output goes: its rename fails.
    makeFolder(m_work.file("release/hero_S1.bmp"));
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    answerDialogs(true);
    writeRelease();
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join('\n').toStdString();
    const std::string message = m_messages[0].toStdString();
    EXPECT_NE(message.find("hero_S1.bmp"), std::string::npos) << message;
    // The count in the message is the files that are in place.
    std::size_t inPlace = 0;
    for (const std::string& name : m_work.entries("release")) {
        inPlace += name != "hero_S1.bmp" && fileExists(m_work.file("release/" + name)) ? 1 : 0;
    }
    EXPECT_NE(message.find(std::to_string(inPlace) + (inPlace == 1 ? " file" : " files") +
                           " of 16 written before the export stopped."),
              std::string::npos)
        << message;
    EXPECT_TRUE(m_summary.isEmpty());
}

TEST_F(BoardReleaseTest, CancellingTheDryRunWritesNothing) {
    makeWorkFolder(true);
    loadSheet(makeSheet(), "hero.bmp");
    openBoard();
    answerDialogs(false);
    writeRelease();
    EXPECT_EQ(m_lines.size(), 16);
    EXPECT_TRUE(m_work.entries("release").empty());
    EXPECT_TRUE(m_summary.isEmpty());
}

}  // namespace
