#include "cli/cli_context.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <new>
#include <ostream>
#include <utility>

#include "cli/commands.h"
#include "sheet/files/file_layer.h"
#include "sheet/normalize.h"
#include "sheet/sheet_error.h"

namespace cli {

void CliContext::report(const std::string& message) {
    err << "sheetpal-cli: " << message << '\n';
    status = 1;
}

void CliContext::report(const sheet::SheetError& error) {
    std::string message = error.what();
    if (error.kind() == sheet::SheetError::Kind::NotASheet) {
        message += sheet::normalizeAdvice(state.Files, error.path());
    }
    report(message);
}

void CliContext::reportException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const sheet::SheetError& e) {
        report(e);
    } catch (const std::bad_alloc&) {
        report("not enough memory to finish the command");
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
            report(e);
        } catch (const std::bad_alloc&) {
            // The file it stopped at is named, and the rest are still done.
            report(path + ": not enough memory to read it");
        }
    }
}

void CliContext::editSheets(const std::vector<std::string>& paths, const sheet::NamedEdit& edit) {
    try {
        sheet::EditSheets(state, paths, edit.change,
                          [&](const std::string& path, const sheet::SheetError* error) {
                              if (error != nullptr) {
                                  report(*error);
                              } else {
                                  out << path << ": " << edit.confirmation << '\n';
                              }
                          });
    } catch (const sheet::SheetError& e) {
        report(e);
    }
}

CLI::Option* pathOption(CLI::Option* option) {
    return option->transform([](std::string path) { return sheet::nativePath(std::move(path)); });
}

namespace {

// A usage error about the command itself: what was wrong, then the usage and the commands.
void reportCommandUsage(const std::string& problem, std::ostream& err) {
    err << "sheetpal-cli: " << problem << "\nUsage: sheetpal-cli COMMAND ARGUMENTS...\nCommands:\n";
    for (const Command& command : commands()) {
        err << "  " << command.name << '\n';
    }
    err << "Run with --help for more information.\n";
}

void addCommand(CLI::App& app, CliContext& context, const Command& command) {
    command.define(*app.add_subcommand(command.name, command.help), context);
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
    if (args.empty()) {
        reportCommandUsage("a command is required", err);
        return 2;
    }
    // Only the command that is run is built; an option first (--help, --version) builds them all.
    if (const Command* named = commandNamed(args.front().c_str()); named != nullptr) {
        addCommand(app, context, *named);
    } else if (!args.front().empty() && args.front().front() == '-') {
        for (const Command& command : commands()) {
            addCommand(app, context, command);
        }
    } else {
        reportCommandUsage("unknown command '" + args.front() + "'", err);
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
