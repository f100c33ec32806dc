#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/command_line.h"

int main(int argc, char** argv) {
    sheet::useUtf8Console();
    const std::vector<std::string> args = sheet::programArguments(argc, argv);
    return cli::runCli(args, std::cout, std::cerr);
}
