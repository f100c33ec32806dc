#include "cli_context.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "sheet_error.h"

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

void CliContext::editSheets(const std::vector<std::string>& paths, const sheet::SheetChange& change,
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

void reportUnknownCommand(const CLI::App& app, const std::string& name, std::ostream& err) {
    err << "sheetpal-cli: unknown command '" << name << "'; the commands are:\n";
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
    addEditCommands(app, context);
    addInfoCommand(app, context);
    addPaletteCommands(app, context);
    addReleaseCommands(app, context);
    addSampleCommand(app, context);
    addVariantCommands(app, context);

    if (!args.empty() && !args.front().empty() && args.front().front() != '-' &&
        !isCommand(app, args.front())) {
        reportUnknownCommand(app, args.front(), err);
        return 2;
    }

    // CLI11 wants the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Help and version are parse "errors" too, with exit code 0.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    } catch (...) {
        context.reportException(std::current_exception());
    }
    return context.status;
}

}  // namespace cli
