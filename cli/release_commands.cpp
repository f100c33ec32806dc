#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "sheet/demo_sheet.h"
#include "sheet/edit_cycle.h"
#include "sheet/files/file_layer.h"
#include "sheet/portrait_band.h"
#include "sheet/release_export.h"
#include "sheet/sheet_error.h"

namespace cli {

namespace {

struct ReleaseOptions {
    std::string workFolder;
    std::string from;
    bool dryRun = false;
};

// The folder the batch commands resolve against: the one given, else the current folder.
void setWorkFolder(CliContext& context, const std::string& given) {
    context.state.WorkFolder = given.empty() ? context.state.Files.currentFolder() : given;
}

void addWorkFolderOption(CLI::App& command, ReleaseOptions& options) {
    pathOption(command.add_option("--work-folder", options.workFolder,
                                  "the folder that holds the batch folders and files (default: "
                                  "the current folder)"))
        ->check(CLI::ExistingDirectory);
}

std::string fileCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// Every folder of the export that is missing, and the command that makes them.
std::string missingFolders(CliContext& context) {
    return sheet::missingFoldersText(
        sheet::MissingReleaseFolders(context.state.Files, context.state.WorkFolder));
}

// What the export would write and every refusal it would meet, in its order; writes nothing.
void runReleaseDryRun(CliContext& context, const ReleaseOptions& options) {
    auto& state = context.state;
    setWorkFolder(context, options.workFolder);
    const std::string demoFolder = sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder);
    const sheet::ReleasePlan plan = sheet::PlanRelease(state, demoFolder);
    std::size_t refusals = 0;
    for (const sheet::ReleaseStep& step : plan.steps) {
        if (step.refusal.empty()) {
            context.out << step.path << '\n';
        } else {
            context.out << "refused: " << step.refusal << '\n';
            ++refusals;
        }
    }
    for (const std::string& path : plan.newLayoutSheets) {
        context.out << path << ": " << sheet::kNewLayoutPortraitText << '\n';
    }
    context.out << fileCount(plan.outputCount()) << " to write";
    if (!plan.demoFolderFound) {
        context.out << " (" << missingFolders(context) << ")";
    }
    if (plan.refused()) {
        context.out << ", " << refusals << (refusals == 1 ? " refusal" : " refusals")
                    << ": the export stops at the first, after "
                    << fileCount(plan.outputsBeforeRefusal());
        context.status = 1;
    }
    context.out << "; dry run, nothing written\n";
}

void runRelease(CliContext& context, const ReleaseOptions& options) {
    auto& state = context.state;
    if (options.dryRun) {
        try {
            runReleaseDryRun(context, options);
        } catch (const sheet::SheetError& e) {
            context.report(e);
        }
        return;
    }
    std::size_t count = 0;
    std::string demoFolder;
    try {
        setWorkFolder(context, options.workFolder);
        demoFolder = sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder);
        sheet::BuildRelease(state, demoFolder, [&](const std::string& path) {
            context.out << path << '\n';
            ++count;
        });
    } catch (const sheet::SheetError& e) {
        context.out << fileCount(count) << " written\n";
        context.report(e);
        return;
    }
    context.out << fileCount(count) << " written";
    if (!state.Files.isFolder(demoFolder)) {
        context.out << " (" << missingFolders(context) << ")";
    }
    context.out << '\n';
}

void runDemo(CliContext& context, const ReleaseOptions& options) {
    auto& state = context.state;
    const std::string& from = options.from;
    try {
        setWorkFolder(context, options.workFolder);
        if (!from.empty()) {
            // Read as the last file read, so that the demo carries this sheet's header.
            sheet::readCheckedSheet(state, from);
        }
        sheet::MakeDemoSheet(state);
    } catch (const sheet::SheetError& e) {
        context.report(e);
        return;
    }
    context.out << sheet::joinPath(state.WorkFolder, sheet::kDemoSheetName) << ": blank "
                << state.DemoWidth << " x " << state.DemoHeight << " demo sheet written, "
                << (from.empty() ? "with a plain header and a black colour table"
                                 : "with the header and colour table of " + from)
                << '\n';
}

}  // namespace

void defineRelease(CLI::App& command, CliContext& context) {
    auto options = std::make_shared<ReleaseOptions>();
    addWorkFolderOption(command, *options);
    command.add_flag("--dry-run", options->dryRun,
                     "list every file the export would write and every refusal it would meet, "
                     "and write nothing");
    command.callback([&context, options] { runRelease(context, *options); });
}

void defineDemo(CLI::App& command, CliContext& context) {
    auto options = std::make_shared<ReleaseOptions>();
    addWorkFolderOption(command, *options);
    pathOption(command.add_option(
        "--from", options->from,
        "read this sheet first, so that the demo carries its header and colours"));
    command.callback([&context, options] { runDemo(context, *options); });
}

}  // namespace cli
