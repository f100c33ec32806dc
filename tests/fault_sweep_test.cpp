// Every command is run once to count its file steps, then once per step and error with that
// step failing. After each failure: the error names a file and the system's reason, the inputs
// are untouched, every output is absent, its previous bytes or its whole new bytes, nothing else
// (no temporary file) lies in any folder, no file descriptor is left open, and the same command
// run again without a fault gives the whole new result.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sheet/sheet_error.h"
#include "sheet/working_state.h"
#include "tests/fault_fixture.h"
#include "tests/sheet_fixture.h"

namespace {

namespace fs = std::filesystem;
using fault::Command;
using fault::Tree;

// The errors that the failing step reports.
constexpr int kErrors[] = {EIO, ENOSPC, EACCES};

// Faults injected over the whole suite, printed when it ends.
int g_faults = 0;

class FaultSweep : public testing::TestWithParam<Command> {
protected:
    // A fresh work folder and a state that has the sheet loaded, as the window leaves it.
    void prepare(sheet::WorkingState& state) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fault::makeWorkFolder(m_root);
        state.WorkFolder = m_root;
        state.SheetPath = m_folder.file("work/sheet.bmp");
    }

    fixture::TempFolder m_folder;
    std::string m_root = m_folder.file("work");
};

TEST_P(FaultSweep, EveryFailingStepLosesNothing) {
    const Command& command = GetParam();

    sheet::WorkingState clean;
    prepare(clean);
    const Tree before = fault::snapshot(m_root);
    command.run(clean);
    const std::uint64_t steps = clean.Files.stepsTaken();
    const Tree after = fault::snapshot(m_root);
    ASSERT_GT(steps, 0u);
    ASSERT_FALSE(fault::differingFiles(before, after).empty())
        << "the command must change something for the sweep to mean anything";

    for (std::uint64_t k = 1; k <= steps; ++k) {
        for (const int error : kErrors) {
            SCOPED_TRACE(command.name + ": step " + std::to_string(k) + " of " +
                         std::to_string(steps) + " fails with " + std::strerror(error));
            sheet::WorkingState state;
            prepare(state);
            const int descriptors = fault::openDescriptors();
            state.Files.failStep(k, error);
            ++g_faults;
            std::string message;
            try {
                command.run(state);
            } catch (const sheet::SheetError& e) {
                message = e.what();
            }
            EXPECT_EQ(fault::openDescriptors(), descriptors);
            const bool replaced = fault::checkNothingLost(command, m_root, before, after, message,
                                                          std::strerror(error));

            // Nothing the failure left behind stops the command from working next time (an edit
            // whose new sheet is already in place would be applied twice, so it is not rerun).
            if (!replaced) {
                command.run(state);
                EXPECT_EQ(fault::differingFiles(fault::snapshot(m_root), after),
                          std::vector<std::string>{});
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultSweep, testing::ValuesIn(fault::commands()),
                         fixture::CaseName{});

class SweepEnvironment : public testing::Environment {
public:
    void SetUp() override { fault::preferMemoryFolders(); }
    void TearDown() override { std::cout << "fault sweep: " << g_faults << " faults injected\n"; }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new SweepEnvironment);

}  // namespace
