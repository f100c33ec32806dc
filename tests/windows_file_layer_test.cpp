// The file layer's cases that only Windows has: the read-only attribute, a sheet that another
// program holds open, non-ASCII names through the UTF-16 API and folders past MAX_PATH.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"
#include "tests/cli_run.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;
using fixture::longForm;
using fixture::messageOf;

std::wstring wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        out.data(), size);
    return out;
}

int runCli(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream out, errors;
    const int status = cli::runCli(args, out, errors);
    if (err != nullptr) {
        *err = errors.str();
    }
    return status;
}

// The sheet that "palettes 3" makes of `sheet`, found by the same edit on a file with a plain
// name; the edit itself is checked byte by byte in the edit suites.
Bytes editedPlainCopy(const fixture::TempFolder& folder, const Bytes& sheet) {
    const std::string plain = folder.file("plain-copy.bmp");
    fixture::writeBytes(plain, sheet);
    EXPECT_EQ(runCli({"palettes", "3", plain}), 0);
    return fixture::readBytes(plain);
}

// Starts the real sheetpal-cli.exe with `arguments` on a UTF-16 command line, as a shell on
// Windows would, and returns its exit code.
DWORD runProgram(const std::string& arguments) {
    std::wstring command = L"\"" + wide(SHEETPAL_CLI) + L"\" " + wide(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << SHEETPAL_CLI << ": error " << GetLastError();
        return 9999;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 9999;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class WindowsFileLayer : public testing::Test {
protected:
    fixture::TempFolder m_folder;
    std::string m_path = m_folder.file("hero.bmp");
    sheet::FileLayer m_files;
    Bytes m_sheet = fixture::makeSheet();
};

TEST_F(WindowsFileLayer, ASheetWithTheReadOnlyAttributeIsRefusedAndLeftAlone) {
    fixture::writeBytes(m_path, m_sheet);
    ASSERT_TRUE(SetFileAttributesW(wide(m_path).c_str(), FILE_ATTRIBUTE_READONLY));
    const Bytes next(3000, 7);
    const std::string refusal = m_path +
                                ": cannot be written: it has the Read-only attribute; untick "
                                "Read-only in the file's Properties (or run attrib -r " +
                                m_path + ")";
    EXPECT_EQ(messageOf([&] { m_files.writeFileSafely(m_path, next.data(), next.size()); }),
              refusal);
    Bytes buffer(16);
    EXPECT_EQ(messageOf([&] {
                  m_files.readFile(m_path, sheet::OpenMode::ReadWrite, buffer.data(),
                                   buffer.size());
              }),
              refusal);
    const auto block = m_files.whyNotWritable(m_path);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->reason, "it has the Read-only attribute");
    std::string err;
    EXPECT_EQ(runCli({"palettes", "3", m_path}, &err), 1);
    EXPECT_NE(err.find(refusal), std::string::npos) << err;

    const DWORD attributes = GetFileAttributesW(wide(m_path).c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(wide(m_path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(fixture::readBytes(m_path), m_sheet);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp"}));
}

TEST_F(WindowsFileLayer, AWritableSheetAndANewFileCanBeWritten) {
    fixture::writeBytes(m_path, m_sheet);
    EXPECT_EQ(m_files.whyNotWritable(m_path), std::nullopt);
    EXPECT_EQ(m_files.whyNotWritable(m_folder.file("new.bmp")), std::nullopt);
    EXPECT_EQ(m_files.whyNotWritable(m_folder.path()), std::nullopt);
}

TEST_F(WindowsFileLayer, ASheetAnotherProgramHoldsIsRefusedWithAClearMessage) {
    fixture::writeBytes(m_path, m_sheet);
    // Opened as a program that shares nothing would open it.
    const HANDLE held = CreateFileW(wide(m_path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Bytes buffer(16);
    EXPECT_EQ(messageOf([&] {
                  m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size());
              }),
              m_path + ": cannot open for reading: another program is using it");
    const Bytes next(3000, 7);
    EXPECT_EQ(messageOf([&] { m_files.writeFileSafely(m_path, next.data(), next.size()); }),
              m_path + ": cannot replace the file: another program is using it");
    std::string err;
    EXPECT_EQ(runCli({"palettes", "3", m_path}, &err), 1);
    EXPECT_NE(
        err.find(m_path + ": cannot open for reading and writing: another program is using it"),
        std::string::npos)
        << err;
    CloseHandle(held);
    EXPECT_EQ(fixture::readBytes(m_path), m_sheet);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp"}));
}

// A program that reads the sheet and lets others read it does not stop the editor from reading.
TEST_F(WindowsFileLayer, OurReadsShareTheFileWithOtherReaders) {
    fixture::writeBytes(m_path, m_sheet);
    const HANDLE reader = CreateFileW(wide(m_path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    Bytes buffer(m_sheet.size() + 10);
    EXPECT_EQ(m_files.readFile(m_path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size()),
              m_sheet.size());
    buffer.resize(m_sheet.size());
    EXPECT_EQ(buffer, m_sheet);
    CloseHandle(reader);
}

// The temporary file is hidden only while it is written: the sheet it becomes is not.
TEST_F(WindowsFileLayer, ANewSheetIsNotLeftHidden) {
    const Bytes next(3000, 7);
    m_files.writeFileSafely(m_path, next.data(), next.size());
    const DWORD attributes = GetFileAttributesW(wide(m_path).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(fixture::readBytes(m_path), next);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"hero.bmp"}));
}

TEST_F(WindowsFileLayer, AFolderAndADeviceAreNotRegularFiles) {
    fixture::writeBytes(m_path, m_sheet);
    ASSERT_TRUE(CreateDirectoryW(wide(m_folder.file("sub.bmp")).c_str(), nullptr));
    const auto entries = m_files.listFolder(m_folder.path());
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.isRegularFile, entry.name == "hero.bmp") << entry.name;
    }
    EXPECT_FALSE(m_files.isFolder(m_path));
    EXPECT_TRUE(m_files.isFolder(m_folder.file("sub.bmp")));
}

struct NameCase {
    std::string name;
    std::string file;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class NonAsciiName : public testing::TestWithParam<NameCase> {};

TEST_P(NonAsciiName, IsReadListedEditedAndTakenFromTheCommandLine) {
    fixture::TempFolder folder;
    const std::string path = folder.file(GetParam().file);
    const Bytes sheet = fixture::makeSheet();
    fixture::writeBytes(path, sheet);
    // The name reached the disk as UTF-16, as other programs see it.
    EXPECT_NE(GetFileAttributesW(wide(path).c_str()), INVALID_FILE_ATTRIBUTES);

    sheet::FileLayer files;
    Bytes buffer(sheet.size());
    EXPECT_EQ(files.readFile(path, sheet::OpenMode::ReadWrite, buffer.data(), buffer.size()),
              sheet.size());
    const auto entries = files.listFolder(folder.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, GetParam().file);
    EXPECT_TRUE(entries[0].isRegularFile);

    const Bytes expected = editedPlainCopy(folder, sheet);
    ASSERT_NE(expected, sheet);
    EXPECT_EQ(runCli({"palettes", "3", path}), 0);
    EXPECT_EQ(fixture::readBytes(path), expected);

    // The program itself, its arguments taken from the system's UTF-16 command line.
    fixture::writeBytes(path, sheet);
    EXPECT_EQ(runProgram("palettes 3 \"" + path + "\""), 0u);
    EXPECT_EQ(fixture::readBytes(path), expected);
    std::vector<std::string> names{GetParam().file, "plain-copy.bmp"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.entries(), names);
}

INSTANTIATE_TEST_SUITE_P(Names, NonAsciiName,
                         testing::Values(NameCase{"Latin", "h\xc3\xa9ros.bmp"},
                                         NameCase{"Chinese", "\xe7\xb2\xbe\xe7\x81\xb5.bmp"}),
                         fixture::CaseName());

// The names a wildcard matches reach the program as a POSIX shell would pass them.
TEST(WindowsCommandLine, AWildcardIsExpandedToTheMatchingSheets) {
    fixture::TempFolder folder;
    const Bytes sheet = fixture::makeSheet();
    const std::string a = folder.file("\xe7\xb2\xbe\xe7\x81\xb5-a.bmp");
    const std::string b = folder.file("\xe7\xb2\xbe\xe7\x81\xb5-b.bmp");
    const std::string other = folder.file("other.bmp");
    for (const auto& path : {a, b, other}) {
        fixture::writeBytes(path, sheet);
    }
    const Bytes expected = editedPlainCopy(folder, sheet);
    EXPECT_EQ(runProgram("palettes 3 \"" + folder.path() + "\\\xe7\xb2\xbe\xe7\x81\xb5-*.bmp\""),
              0u);
    EXPECT_EQ(fixture::readBytes(a), expected);
    EXPECT_EQ(fixture::readBytes(b), expected);
    EXPECT_EQ(fixture::readBytes(other), sheet);
}

// A joined path has backslashes only, whatever the folder and the relative part were written
// with: the release's folders and files are shown as Windows writes paths.
TEST(WindowsPaths, AJoinedPathHasBackslashesOnly) {
    EXPECT_EQ(sheet::joinPath("C:\\Users\\me\\Documents\\mod", "release/hero_P8.bmp"),
              "C:\\Users\\me\\Documents\\mod\\release\\hero_P8.bmp");
    EXPECT_EQ(sheet::joinPath("C:\\mod\\", "raw demo/"), "C:\\mod\\raw demo\\");
    EXPECT_EQ(sheet::joinPath("C:/Users/me/mod", "release/hero_P8.bmp"),
              "C:\\Users\\me\\mod\\release\\hero_P8.bmp");
    EXPECT_EQ(sheet::joinPath("C:/Users\\me/mod/", "/raw demo/"), "C:\\Users\\me\\mod\\raw demo\\");
    EXPECT_EQ(sheet::joinPath("C:", "raw/"), "C:\\raw\\");
    EXPECT_EQ(sheet::joinPath("", "raw demo/hero.bmp"), "raw demo\\hero.bmp");
    EXPECT_EQ(sheet::nativePath("C:/Users/me\\Documents/mod/release/hero_P8.bmp"),
              "C:\\Users\\me\\Documents\\mod\\release\\hero_P8.bmp");
    EXPECT_EQ(sheet::nativePath("//server/share/hero.bmp"), "\\\\server\\share\\hero.bmp");
}

// The current folder is given as the system writes it.
TEST(WindowsPaths, TheCurrentFolderHasBackslashesOnly) {
    const std::string current = sheet::FileLayer().currentFolder();
    EXPECT_EQ(current.find('/'), std::string::npos) << current;
    EXPECT_EQ(current, fixture::shownPath(fixture::currentFolder()));
}

// How a folder was typed on the command line: as a Windows user types it, or with forward
// slashes, as a script or another program may pass it.
struct TypedFolder {
    const char* name;
    bool backslashes;
};

void PrintTo(const TypedFolder& typed, std::ostream* os) {
    *os << typed.name;
}

const TypedFolder kTypedFolders[] = {{"Backslashes", true}, {"ForwardSlashes", false}};

// A work folder with a sample sheet as both the demo and the raw sheet, named as the test types
// it and as the program must show it, the latter worked out here.
class TypedPathCli : public testing::TestWithParam<TypedFolder> {
protected:
    void SetUp() override {
        fixture::makeFolder(m_folder.file("raw demo"));
        fixture::makeFolder(m_folder.file("raw"));
        ASSERT_EQ(runCli({"sample", m_folder.file("raw demo/hero.bmp")}), 0);
        ASSERT_EQ(runCli({"sample", m_folder.file("raw/hero.bmp")}), 0);
    }

    // `relative` under the work folder as the test types it.
    std::string typed(const std::string& relative = "") const {
        std::string path = relative.empty() ? m_folder.path() : m_folder.file(relative);
        if (!GetParam().backslashes) {
            std::replace(path.begin(), path.end(), '\\', '/');
        }
        return path;
    }

    // The work folder as it is shown, with backslashes only.
    std::string shown() const { return fixture::shownPath(m_folder.path()); }

    fixture::TempFolder m_folder;
};

std::string typedFolderName(const testing::TestParamInfo<TypedFolder>& info) {
    return info.param.name;
}

// The release's files are listed with backslashes throughout, however the folder was typed.
TEST_P(TypedPathCli, ReleaseListsItsFilesWithBackslashesOnly) {
    fixture::makeFolder(m_folder.file("release"));
    const fixture::CliRun run = fixture::cli({"release", "--work-folder", typed()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected;
    for (const char* kind : {"S", "P"}) {
        for (int n = 1; n <= 8; ++n) {
            expected += shown() + "\\release\\hero_" + kind + std::to_string(n) + ".bmp\n";
        }
    }
    EXPECT_EQ(run.out, expected + "16 files written\n");
    EXPECT_EQ(run.out.find('/'), std::string::npos) << run.out;
}

// A missing release folder is named with backslashes, and so is the command that makes it.
TEST_P(TypedPathCli, AMissingReleaseFolderIsNamedWithBackslashes) {
    const fixture::CliRun run = fixture::cli({"release", "--work-folder", typed()});
    EXPECT_EQ(run.status, 1);
    const std::string release = shown() + "\\release\\";
    EXPECT_EQ(run.err, "sheetpal-cli: " + release +
                           ": the release folder is missing; the export writes into it and does "
                           "not create it (there is no folder " +
                           release + "; mkdir " + release + " makes it)\n");
    EXPECT_EQ(run.out, "0 files written\n");
}

// The palette export's confirmation and a refusal of a missing sheet name both files with
// backslashes.
TEST_P(TypedPathCli, PaletteExportAndARefusalNameTheirFilesWithBackslashes) {
    const fixture::CliRun run =
        fixture::cli({"export-palette", typed("raw/hero.bmp"), "2", typed("hero 2.pal")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, shown() + "\\raw\\hero.bmp: palette 2 written to " + shown() +
                           "\\hero 2.pal (JASC-PAL)\n");
    const fixture::CliRun missing = fixture::cli({"palettes", "3", typed("raw/gone.bmp")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("sheetpal-cli: " + shown() + "\\raw\\gone.bmp: ", 0), 0u)
        << missing.err;
    EXPECT_EQ(missing.err.find('/'), std::string::npos) << missing.err;
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedPathCli, testing::ValuesIn(kTypedFolders), typedFolderName);

// A folder path of more than MAX_PATH (260) characters, reached through the \\?\ form.
TEST(WindowsLongPath, ASheetInAFolderPastMaxPathIsReadWrittenAndEdited) {
    fixture::TempFolder folder;
    std::string deep = folder.path();
    while (deep.size() <= 300) {
        deep += "/a folder with a long name of forty chars";
        fixture::makeFolder(deep);
    }
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));
    const std::string path = deep + "/h\xc3\xa9ros.bmp";
    const Bytes sheet = fixture::makeSheet();

    sheet::FileLayer files;
    EXPECT_TRUE(files.isFolder(deep));
    files.writeFileSafely(path, sheet.data(), sheet.size());
    Bytes buffer(sheet.size() + 1);
    std::uint64_t length = 0;
    EXPECT_EQ(
        files.readFile(path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size(), &length),
        sheet.size());
    EXPECT_EQ(length, sheet.size());
    buffer.resize(sheet.size());
    EXPECT_EQ(buffer, sheet);
    const auto entries = files.listFolder(deep);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "h\xc3\xa9ros.bmp");

    const Bytes expected = editedPlainCopy(folder, sheet);
    EXPECT_EQ(runCli({"palettes", "3", path}), 0);
    files.readFile(path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size());
    EXPECT_EQ(buffer, expected);
    files.writeFileSafely(path, sheet.data(), sheet.size());
    EXPECT_EQ(runProgram("palettes 3 \"" + path + "\""), 0u);
    files.readFile(path, sheet::OpenMode::ReadOnly, buffer.data(), buffer.size());
    EXPECT_EQ(buffer, expected);
    // Nothing but the sheet is left in its folder.
    EXPECT_EQ(files.listFolder(deep).size(), 1u);
    EXPECT_TRUE(DeleteFileW(longForm(path).c_str()));
    while (deep.size() > folder.path().size()) {
        RemoveDirectoryW(longForm(deep).c_str());
        deep.erase(deep.find_last_of('/'));
    }
}

}  // namespace
