#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/named_edit.h"
#include "sheet/working_state.h"

namespace sheet {
class SheetError;
}

// The parser is only named here, so that a file that runs the commands does not compile it.
namespace CLI {
class Option;
}

namespace cli {

// What every command of sheetpal-cli shares: the working state, the output streams and the
// exit status that the chosen command leaves.
struct CliContext {
    sheet::WorkingState state;
    std::ostream& out;
    std::ostream& err;
    int status = 0;

    // Runs `step` for each path in turn; a failure is reported and the rest are still done.
    void forEachSheet(const std::vector<std::string>& paths,
                      const std::function<void(const std::string&)>& step);
    // Applies `edit` to every sheet of `paths` in one batched edit: prints "<path>:
    // <confirmation>" for each sheet once its new bytes are in place, and reports each failure.
    void editSheets(const std::vector<std::string>& paths, const sheet::NamedEdit& edit);
    // Reports a failed step as "sheetpal-cli: <message>" and marks the run as failed.
    void report(const std::string& message);
    // Reports a refusal of the core as report() does, completed with the command that is the way
    // out of it where there is one (normalize, for a bitmap that is no sheet).
    void report(const sheet::SheetError& error);
    // Reports any exception that ended a command, as report() does.
    void reportException(const std::exception_ptr& error);
};

// Marks `option` as one that names files or folders: each value given takes the form
// sheet::nativePath() gives, so that every message and every command suggested names the path
// as the platform writes paths, however it was typed. Every path option is made through it.
CLI::Option* pathOption(CLI::Option* option);

// Runs sheetpal-cli on `args` (without the program name) and returns its exit status.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
