#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"

// sheetpal-cli run in process, for the command line's suites.
namespace fixture {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace fixture
