#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sheet_fixture.h"
#include "ui/editor/editor_settings.h"
#include "ui/editor/start_folder.h"

namespace {

using fixture::TempFolder;

// A store and the user's folders of the test's own, in one temporary folder:
//   Documents/, Pictures/, home/, mod/raw demo/hero.bmp, mod/raw/hero.bmp, mod/loose.bmp,
//   Sheetpal/ (a program's folder: LICENSES/, platforms/, styles/), the current folder.
class StartFolderTest : public testing::Test {
protected:
    StartFolderTest() : m_savedCurrent(QDir::currentPath()) {
        for (const char* folder :
             {"Documents", "Pictures", "home", "mod/raw demo", "mod/raw", "mod/release",
              "Sheetpal/LICENSES", "Sheetpal/platforms", "Sheetpal/styles"}) {
            std::filesystem::create_directories(m_folder.file(folder));
        }
        for (const char* sheet : {"mod/raw demo/hero.bmp", "mod/raw/hero.bmp", "mod/loose.bmp"}) {
            m_folder.write(sheet, fixture::makeSheet());
        }
        // Started as the Start menu starts a program: in its own folder.
        QDir::setCurrent(path("Sheetpal"));
    }
    ~StartFolderTest() override { QDir::setCurrent(m_savedCurrent); }

    QString path(const std::string& name) const {
        return QDir::cleanPath(QString::fromStdString(m_folder.file(name)));
    }
    // A rule over the store in the test's folder, as a new run of the editor reads it.
    std::unique_ptr<ui::StartFolder> run(bool withDocuments = true) const {
        auto store = std::make_unique<QSettings>(path("store.ini"), QSettings::IniFormat);
        return std::make_unique<ui::StartFolder>(
            std::make_unique<ui::EditorSettings>(std::move(store)),
            ui::StartFolder::UserFolders{withDocuments ? path("Documents") : path("missing"),
                                         path("Pictures"), path("home")});
    }

    TempFolder m_folder;
    QString m_savedCurrent;
};

TEST_F(StartFolderTest, AFirstRunStartsInTheUsersFoldersNeverInTheProgramsFolder) {
    const auto first = run();
    EXPECT_EQ(first->folder(), path("Documents"));
    EXPECT_EQ(first->folder(ui::StartFolder::Kind::Pictures), path("Pictures"));
    EXPECT_EQ(first->file("hero palette 3.pal"), path("Documents/hero palette 3.pal"));
    EXPECT_EQ(first->workFolder({}), path("Documents"));
    // Without a Documents folder, the user's home.
    EXPECT_EQ(run(false)->folder(), path("home"));
    EXPECT_NE(run(false)->folder(), QDir::currentPath());
}

TEST_F(StartFolderTest, TheLastFolderUsedIsTheNextStartInThisRunAndTheNext) {
    {
        const auto first = run();
        first->use(path("mod/raw demo/hero.bmp"));
        EXPECT_EQ(first->folder(), path("mod/raw demo"));
        // A picture dialog starts there too, once a folder was used.
        EXPECT_EQ(first->folder(ui::StartFolder::Kind::Pictures), path("mod/raw demo"));
        // A file about to be written, not there yet, counts by its folder; a folder as itself.
        first->use(path("mod/new.pal"));
        EXPECT_EQ(first->folder(), path("mod"));
        first->use(path("mod/raw"));
        EXPECT_EQ(first->folder(), path("mod/raw"));
    }
    EXPECT_EQ(run()->folder(), path("mod/raw"));
    // Gone since, it gives way to Documents.
    std::filesystem::remove_all(m_folder.file("mod/raw"));
    EXPECT_EQ(run()->folder(), path("Documents"));
}

struct WorkCase {
    const char* name;
    const char* sheet;
    const char* expected;
};

void PrintTo(const WorkCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkFolderTest : public StartFolderTest, public testing::WithParamInterface<WorkCase> {};

TEST_P(WorkFolderTest, TheReleaseOffersTheLoadedSheetsWorkFolderUntilOneIsChosen) {
    const WorkCase& c = GetParam();
    const QString sheet = c.sheet[0] != '\0' ? path(c.sheet) : QString();
    EXPECT_EQ(run()->workFolder(sheet), path(c.expected));
    run()->useWorkFolder(path("mod/release"));
    EXPECT_EQ(run()->workFolder(sheet), path("mod/release"));
    // A file dialog's folder is another memory.
    EXPECT_EQ(run()->folder(), path("Documents"));
}

std::string workCaseName(const testing::TestParamInfo<WorkCase>& tested) {
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sheets, WorkFolderTest,
                         testing::Values(WorkCase{"NoSheet", "", "Documents"},
                                         WorkCase{"InRawDemo", "mod/raw demo/hero.bmp", "mod"},
                                         WorkCase{"InRaw", "mod/raw/hero.bmp", "mod"},
                                         WorkCase{"InAnotherFolder", "mod/loose.bmp", "mod"}),
                         workCaseName);

}  // namespace
