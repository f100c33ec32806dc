#include "cli/cli_context.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <ostream>

#include "sheet/sheet_error.h"

namespace cli {

void CliContext::report(const std::string& message) {
    err << "sheetpal-cli: " << message << '\n';
    status = 1;
}

void CliContext::reportException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("an unknown error stopped the command");
    }
}

void CliContext::forEachSheet(const std::vector<std::string>& paths,
                              const std::function<void(const std::string&)>& step) {
    for (const std::string& path : paths) {
        try {
            step(path);
        } catch (const sheet::SheetError& e) {
            report(e.what());
        }
    }
}

void CliContext::editSheets(const std::vector<std::string>& paths, const sheet::SheetEdit& change,
                            const std::string& confirmation) {
    try {
        sheet::EditSheets(state, paths, change,
                          [&](const std::string& path, const sheet::SheetError* error) {
                              if (error != nullptr) {
                                  report(error->what());
                              } else {
                                  out << path << ": " << confirmation << '\n';
                              }
                          });
    } catch (const sheet::SheetError& e) {
        report(e.what());
    }
}

namespace {

bool isCommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == name) {
            return true;
        }
    }
    return false;
}

// The groups of commands with the names each registers. A command line that names one builds
// that group alone; any other builds them all, so a name missing here costs time, not behaviour.
struct CommandGroup {
    void (*add)(CLI::App& app, CliContext& context);
    std::initializer_list<const char*> names;
};

const CommandGroup kCommandGroups[] = {
    {addEditCommands, {"palettes", "null-palette", "copy-palette", "convert-new", "revert-old"}},
    {addInfoCommand, {"info"}},
    {addNormalizeCommand, {"normalize"}},
    {addPaletteCommands, {"export-palette", "import-palette"}},
    {addReleaseCommands, {"release", "demo"}},
    {addSampleCommand, {"sample"}},
    {addVariantCommands, {"shift-palette", "ramp", "swap-palettes"}},
};

// The group that registers `name`, or nullptr.
const CommandGroup* groupOf(const std::string& name) {
    for (const CommandGroup& group : kCommandGroups) {
        for (const char* command : group.names) {
            if (name == command) {
                return &group;
            }
        }
    }
    return nullptr;
}

// A usage error about the command itself: what was wrong, then the usage and the commands.
void reportCommandUsage(const CLI::App& app, const std::string& problem, std::ostream& err) {
    err << "sheetpal-cli: " << problem << "\nUsage: sheetpal-cli COMMAND ARGUMENTS...\nCommands:\n";
    for (const CLI::App* command : app.get_subcommands({})) {
        err << "  " << command->get_name() << '\n';
    }
    err << "Run with --help for more information.\n";
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CliContext context{sheet::WorkingState{}, out, err};
    CLI::App app{"Sheetpal: palettes of 8-bit 256 x 488 sprite sheets, edited in place.",
                 "sheetpal-cli"};
    app.set_version_flag("--version", std::string("sheetpal-cli ") + SHEETPAL_VERSION);
    app.require_subcommand(1);
    app.fallthrough(false);
    // A path may start with '/' on Windows too, so options are only ever -x and --name; the
    // commands take this over when they are added below.
    app.allow_windows_style_options(false);
    // Only the command that is run is built, unless the command line asks for the list.
    const CommandGroup* named = args.empty() ? nullptr : groupOf(args.front());
    if (named != nullptr) {
        named->add(app, context);
    } else {
        for (const CommandGroup& group : kCommandGroups) {
            group.add(app, context);
        }
    }

    if (args.empty()) {
        reportCommandUsage(app, "a command is required", err);
        return 2;
    }
    if (!args.front().empty() && args.front().front() != '-' && !isCommand(app, args.front())) {
        reportCommandUsage(app, "unknown command '" + args.front() + "'", err);
        return 2;
    }

    // CLI11 wants the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Help and version are parse "errors" too, with exit code 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(e, out, err);
        }
        err << "sheetpal-cli: " << e.what() << "\nRun with --help for more information.\n";
        return 2;
    } catch (...) {
        context.reportException(std::current_exception());
    }
    return context.status;
}

}  // namespace cli
