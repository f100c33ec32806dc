// Writes that the real file system cuts short, and the owner and mode of a replaced sheet.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "sheet/palette_edits.h"
#include "sheet/pixel_edits.h"
#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

namespace {

using fixture::Bytes;

// Size in bytes of the fixture sheet; the limit cases sit below it and the passing test sets the
// limit to exactly this, so the rewritten sheet just fits.
constexpr std::size_t kSheetBytes = 126006;

// One file-size limit case; its name becomes the test name through PrintTo and fixture::CaseName.
struct LimitCase {
    std::string name;
    rlim_t limit;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class FileSizeLimit : public testing::TestWithParam<LimitCase> {};

// Runs ApplyPalettes(3, sheet::PaletteIndex::fromNumber(11)) on `path` in a child process whose
// files may not grow beyond `limit` bytes, with SIGXFSZ ignored so that the write returns what it
// managed and then fails. Returns the child's exit status; the error message goes to `message`.
int editUnderLimit(const std::string& path, rlim_t limit, std::string& message) {
    // The pipe carries the error text from the child to the parent, since the child's memory is
    // gone once it calls _exit.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return -1;
    }
    const pid_t child = fork();
    // In the child: 3 means setrlimit failed, 0 means a SheetError whose text went through the
    // pipe whole, 1 means the edit returned normally, 2 means any other exception. _exit skips the
    // test framework's teardown in the forked copy.
    if (child == 0) {
        close(pipeFds[0]);
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both lowered, so the child cannot raise the limit again.
        const rlimit lowered{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
            _exit(3);
        }
        int status = 1;
        try {
            sheet::WorkingState state;
            state.SheetPath = path;
            sheet::ApplyPalettes(state, sheet::PaletteIndex::fromNumber(3),
                                 sheet::PaletteIndex::fromNumber(11), false);
        } catch (const sheet::SheetError& e) {
            const std::string text = e.what();
            if (write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
                status = 0;
            }
        } catch (...) {
            status = 2;
        }
        _exit(status);
    }
    // The parent closes its write end first; otherwise read would never see end of file and would
    // block after the child exits.
    close(pipeFds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives 128 plus the signal number, so a death by SIGXFSZ cannot
    // pass for exit status 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_P(FileSizeLimit, ACutShortWriteFailsAndLeavesTheSheet) {
    fixture::TempFolder folder;
    const std::string path = folder.file("hero.bmp");
    const Bytes sheet = fixture::makeSheet();
    fixture::writeBytes(path, sheet);

    std::string message;
    ASSERT_EQ(editUnderLimit(path, GetParam().limit, message), 0)
        << "the edit did not fail with an error of its own: " << message;
    // rfind at position 0 means the message begins with the path and ": ".
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    // The sheet is unchanged byte for byte and the folder holds only hero.bmp, so the cut-short
    // write left no temporary file behind.
    EXPECT_EQ(fixture::readBytes(path), sheet);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"hero.bmp"}) << "a temporary file is left";
}

// Every limit is smaller than kSheetBytes: nothing at all, one 4096-byte block, half the sheet,
// one byte short.
INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimit,
                         testing::Values(LimitCase{"nothing_fits", 0}, LimitCase{"one_block", 4096},
                                         LimitCase{"half_a_sheet", kSheetBytes / 2},
                                         LimitCase{"one_byte_short", kSheetBytes - 1}),
                         fixture::CaseName{});

TEST(FileSizeLimit, ALimitThatFitsTheSheetLetsTheEditThrough) {
    fixture::TempFolder folder;
    const std::string path = folder.file("hero.bmp");
    // This is a uniform sheet, so the byte checked below is known beforehand: the edit is expected
    // to turn it from 0x07 into 0x27.
    fixture::writeBytes(path, fixture::makeUniformSheet(0x07));
    std::string message;
    // The child exits 1 when the edit returns without an error.
    EXPECT_EQ(editUnderLimit(path, kSheetBytes, message), 1) << message;
    const Bytes after = fixture::readBytes(path);
    ASSERT_EQ(after.size(), kSheetBytes);
    EXPECT_EQ(after[1078], 0x27);
}

struct ModeCase {
    std::string name;
    mode_t mode;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class ReplacedSheet : public testing::TestWithParam<ModeCase> {};

// After CopyPalette rewrites the sheet, its permission bits, setgid included for the 02640 case,
// must be those set before; masking with 07777 drops the file-type bits.
TEST_P(ReplacedSheet, KeepsItsModeBits) {
    fixture::TempFolder folder;
    const std::string path = folder.file("hero.bmp");
    fixture::writeBytes(path, fixture::makeSheet());
    ASSERT_EQ(chmod(path.c_str(), GetParam().mode), 0);
    sheet::WorkingState state;
    state.SheetPath = path;
    sheet::CopyPalette(state, sheet::PaletteIndex::fromIndex(1), sheet::PaletteIndex::fromIndex(5));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedSheet,
                         testing::Values(ModeCase{"owner_only", 0600}, ModeCase{"shared", 0664},
                                         ModeCase{"group_read", 0640}, ModeCase{"setgid", 02640}),
                         fixture::CaseName{});

TEST(ReplacedSheetOwner, KeepsTheOwnerAndGroupWhereTheProcessMay) {
    // chown to another user needs effective user id 0, so the test is skipped otherwise.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only a privileged process may give a file another owner";
    }
    constexpr uid_t kOtherUser = 65534;
    constexpr gid_t kOtherGroup = 65534;
    fixture::TempFolder folder;
    const std::string path = folder.file("hero.bmp");
    fixture::writeBytes(path, fixture::makeSheet());
    // Hands the file to ids other than root's, so a rewrite that created the file as the process
    // would change owner and group.
    ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    // Set-user-ID on an executable is the bit a change of owner clears.
    ASSERT_EQ(chmod(path.c_str(), 04750), 0);

    sheet::WorkingState state;
    state.SheetPath = path;
    sheet::ConvertToNewLayout(state);

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_gid, kOtherGroup);
    // ConvertToNewLayout must leave owner, group and the set-user-ID bit as they were.
    EXPECT_EQ(st.st_mode & 07777, 04750u);
}

}  // namespace
