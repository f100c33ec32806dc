#include "cli_context.h"

#include <algorithm>
#include <ostream>

#include "sheet_error.h"

namespace cli {

void CliContext::report(const std::string& message) {
    err << "sheetpal-cli: " << message << '\n';
    status = 1;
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

    // CLI11 wants the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return 2;
    }
    return context.status;
}

}  // namespace cli
