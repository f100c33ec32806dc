// The command line on Windows: the arguments come from the system's UTF-16 command line, and
// wildcards are expanded here, as no shell has done it.
#include "sheet/command_line.h"

#include <algorithm>

#include "sheet/files/windows_paths.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace sheet {

namespace {

bool hasWildcard(const std::wstring& argument) {
    const auto lastSeparator = argument.find_last_of(L"/\\");
    const auto name = lastSeparator == std::wstring::npos ? 0 : lastSeparator + 1;
    return argument.find_first_of(L"*?", name) != std::wstring::npos;
}

// The names that match the wildcards in `pattern`'s last component, with its folder part
// kept as written and sorted; none when nothing matches. Hidden names match only a pattern
// that starts with a dot, as in a POSIX shell.
std::vector<std::string> expandWildcard(const std::wstring& pattern) {
    std::vector<std::string> names;
    const auto lastSeparator = pattern.find_last_of(L"/\\");
    const std::wstring folder =
        lastSeparator == std::wstring::npos ? std::wstring() : pattern.substr(0, lastSeparator + 1);
    const bool dotPattern = pattern.compare(folder.size(), 1, L".") == 0;
    WIN32_FIND_DATAW found{};
    const FolderSearch search(FindFirstFileW(apiPath(utf8(pattern)).c_str(), &found));
    if (search.handle == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if (found.cFileName[0] == L'.' && !dotPattern) {
            continue;
        }
        names.push_back(utf8(folder + found.cFileName));
    } while (FindNextFileW(search.handle, &found));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = wide[i];
        if (hasWildcard(argument)) {
            const std::vector<std::string> matches = expandWildcard(argument);
            if (!matches.empty()) {
                arguments.insert(arguments.end(), matches.begin(), matches.end());
                continue;
            }
        }
        arguments.push_back(utf8(argument));
    }
    LocalFree(wide);
    return arguments;
}

void useUtf8Console() {
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace sheet
