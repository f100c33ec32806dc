// Real system calls made to fail by libfiu's POSIX preload: the write with ENOSPC, the flush to
// disk with EIO and the rename with EXDEV. Run under `fiu-run -x`. For every command, each call
// of the failing function is counted in a clean run and then made to fail in turn, the n-th
// call alone; afterwards nothing may be lost, as in the file layer's own fault sweep. A run with
// every write cut short must still give the whole new result.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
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

// libfiu's control interface, looked up in the preloaded library so that the points enabled
// here are the ones its POSIX wrappers consult.
using ExternalCallback = int(const char* name, int* failnum, void** failinfo, unsigned* flags);
using EnableExternal = int (*)(const char*, int, void*, unsigned, ExternalCallback*);
using Disable = int (*)(const char*);

struct Fiu {
    EnableExternal enableExternal = nullptr;
    Disable disable = nullptr;
    bool loaded() const { return enableExternal != nullptr && disable != nullptr; }
};

Fiu lookUpFiu() {
    Fiu fiu;
    fiu.enableExternal =
        reinterpret_cast<EnableExternal>(dlsym(RTLD_DEFAULT, "fiu_enable_external"));
    fiu.disable = reinterpret_cast<Disable>(dlsym(RTLD_DEFAULT, "fiu_disable"));
    return fiu;
}

// Which call of the enabled point fails: 0 counts the calls and fails none.
std::uint64_t g_calls = 0;
std::uint64_t g_failAt = 0;

int failNthCall(const char*, int*, void**, unsigned*) {
    ++g_calls;
    return g_failAt != 0 && g_calls == g_failAt ? 1 : 0;
}

int cutEveryWrite(const char*, int*, void**, unsigned*) {
    ++g_calls;
    return 1;
}

struct Fault {
    std::string name;
    const char* point;
    int error;
};

const Fault kFaults[] = {
    {"write_ENOSPC", "posix/io/rw/write", ENOSPC},
    {"fsync_EIO", "posix/io/sync/fsync", EIO},
    {"rename_EXDEV", "posix/io/dir/rename", EXDEV},
};

struct Case {
    std::string name;
    Fault fault;
    Command command;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Fault& fault : kFaults) {
        for (const Command& command : fault::commands()) {
            all.push_back({command.name + "_" + fault.name, fault, command});
        }
    }
    return all;
}

int g_faults = 0;

class FiuFault : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_fiu = lookUpFiu();
        ASSERT_TRUE(m_fiu.loaded()) << "libfiu is not loaded: run this under fiu-run -x";
    }

    void prepare(sheet::WorkingState& state) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fault::makeWorkFolder(m_root);
        state.WorkFolder = m_root;
        state.SheetPath = m_root + "/sheet.bmp";
    }

    // Runs `command` with `point` decided by `callback`; returns the error message, if any.
    std::string runWith(const Command& command, sheet::WorkingState& state, const Fault& fault,
                        ExternalCallback* callback) {
        g_calls = 0;
        void* info = reinterpret_cast<void*>(static_cast<std::intptr_t>(fault.error));
        EXPECT_EQ(m_fiu.enableExternal(fault.point, 1, info, 0, callback), 0);
        std::string message;
        try {
            command.run(state);
        } catch (const sheet::SheetError& e) {
            message = e.what();
        }
        m_fiu.disable(fault.point);
        return message;
    }

    Fiu m_fiu;
    fixture::TempFolder m_folder;
    std::string m_root = m_folder.path() + "/work";
};

TEST_P(FiuFault, EveryFailingCallLosesNothing) {
    const Case& c = GetParam();

    sheet::WorkingState clean;
    prepare(clean);
    const Tree before = fault::snapshot(m_root);
    g_failAt = 0;
    ASSERT_EQ(runWith(c.command, clean, c.fault, failNthCall), "");
    const std::uint64_t calls = g_calls;
    const Tree after = fault::snapshot(m_root);
    ASSERT_GT(calls, 0u) << "the command never called the function behind " << c.fault.point;

    for (std::uint64_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(c.name + ": call " + std::to_string(n) + " of " + std::to_string(calls));
        sheet::WorkingState state;
        prepare(state);
        const int descriptors = fault::openDescriptors();
        g_failAt = n;
        const std::string message = runWith(c.command, state, c.fault, failNthCall);
        ++g_faults;
        EXPECT_EQ(fault::openDescriptors(), descriptors);
        fault::checkNothingLost(c.command, m_root, before, after, message,
                                std::strerror(c.fault.error));
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FiuFault, testing::ValuesIn(cases()), fixture::CaseName{});

class ShortWrites : public FiuFault {};

// libfiu's "reduce" point makes each write write fewer bytes than asked.
TEST_P(ShortWrites, EveryWriteCutShortStillWritesTheWholeFile) {
    const Case& c = GetParam();
    const Command& command = c.command;
    sheet::WorkingState clean;
    prepare(clean);
    g_failAt = 0;
    ASSERT_EQ(runWith(command, clean, c.fault, failNthCall), "");
    const std::uint64_t wholeWrites = g_calls;
    const Tree after = fault::snapshot(m_root);

    sheet::WorkingState state;
    prepare(state);
    const Fault reduce{"reduce", "posix/io/rw/write/reduce", 0};
    EXPECT_EQ(runWith(command, state, reduce, cutEveryWrite), "");
    // Each file now takes more than one write.
    EXPECT_GT(g_calls, wholeWrites);
    EXPECT_EQ(fault::differingFiles(fault::snapshot(m_root), after), std::vector<std::string>{});
}

std::vector<Case> shortWriteCases() {
    std::vector<Case> all;
    for (const Command& command : fault::commands()) {
        all.push_back({command.name, kFaults[0], command});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Commands, ShortWrites, testing::ValuesIn(shortWriteCases()),
                         fixture::CaseName{});

class FiuEnvironment : public testing::Environment {
public:
    void SetUp() override { fault::preferMemoryFolders(); }
    void TearDown() override {
        std::cout << "libfiu: " << g_faults << " failing system calls injected\n";
    }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new FiuEnvironment);

}  // namespace
