#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "sheet/demo_sheet.h"
#include "sheet/edit_cycle.h"
#include "sheet/files/file_layer.h"
#include "sheet/release_export.h"
#include "sheet/sheet_error.h"

namespace cli {

namespace {

struct ReleaseOptions {
    std::string workFolder;
    std::string from;
};

// The folder the batch commands resolve against: the one given, else the current folder.
void setWorkFolder(CliContext& context, const std::string& given) {
    context.state.WorkFolder = given.empty() ? context.state.Files.currentFolder() : given;
}

void addWorkFolderOption(CLI::App* command, ReleaseOptions& options) {
    command
        ->add_option("--work-folder", options.workFolder,
                     "the folder that holds the batch folders and files (default: the current "
                     "folder)")
        ->check(CLI::ExistingDirectory);
}

void runRelease(CliContext& context, const ReleaseOptions& options) {
    auto& state = context.state;
    int count = 0;
    std::string demoFolder;
    try {
        setWorkFolder(context, options.workFolder);
        demoFolder = sheet::joinPath(state.WorkFolder, sheet::kRawDemoFolder);
        sheet::BuildRelease(state, demoFolder, [&](const std::string& path) {
            context.out << path << '\n';
            ++count;
        });
    } catch (const sheet::SheetError& e) {
        context.out << count << (count == 1 ? " file" : " files") << " written\n";
        context.report(e.what());
        return;
    }
    context.out << count << (count == 1 ? " file" : " files") << " written";
    if (!state.Files.isFolder(demoFolder)) {
        context.out << " (there is no folder " << demoFolder << ")";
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
        context.report(e.what());
        return;
    }
    context.out << sheet::joinPath(state.WorkFolder, sheet::kDemoSheetName) << ": blank "
                << state.DemoWidth << " x " << state.DemoHeight << " demo sheet written, "
                << (from.empty() ? "with a plain header and a black colour table"
                                 : "with the header and colour table of " + from)
                << '\n';
}

}  // namespace

void addReleaseCommands(CLI::App& app, CliContext& context) {
    auto shared = std::make_shared<ReleaseOptions>();
    ReleaseOptions& bound = *shared;

    auto* release = app.add_subcommand(
        "release",
        "for each sheet in \"raw demo\": one _S file per sprite palette in use and one upright "
        "_P portrait per portrait palette in use (cut from the same name in \"raw\"), into "
        "\"release\" (like \"Create default demo sprites\")");
    addWorkFolderOption(release, bound);
    release->callback([&context, shared] { runRelease(context, *shared); });

    auto* demo = app.add_subcommand(
        "demo", "write a blank demo sheet \"demosprite.bmp\" (like \"Custom demo sprite\")");
    addWorkFolderOption(demo, bound);
    demo->add_option("--from", bound.from,
                     "read this sheet first, so that the demo carries its header and colours");
    demo->callback([&context, shared] { runDemo(context, *shared); });
}

}  // namespace cli
