// The command line on POSIX systems, where the shell has expanded wildcards and the console
// takes UTF-8 as it is.
#include "sheet/command_line.h"

namespace sheet {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useUtf8Console() {}

}  // namespace sheet
