#pragma once

#include <string>
#include <vector>

namespace sheet {

// The program's arguments after its own name, in UTF-8. On Windows they come from the system's
// UTF-16 command line, with wildcards in a file name expanded to the names that match, as a
// POSIX shell would have done; elsewhere they are `argv` as the shell passed it.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes the console show the program's UTF-8 output as written (Windows); nothing elsewhere.
void useUtf8Console();

}  // namespace sheet
