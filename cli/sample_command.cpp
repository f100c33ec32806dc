#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "sheet/sample_sheet.h"

namespace cli {

void addSampleCommand(CLI::App& app, CliContext& context) {
    auto out = std::make_shared<std::string>();
    auto* sample = app.add_subcommand("sample", "write a sample sheet to try the tool on");
    sample->add_option("OUT", *out, "the file to write")->required();
    sample->callback([&context, out] {
        context.forEachSheet({*out}, [&](const std::string& path) {
            const auto bytes = sheet::makeSampleSheet();
            context.state.Files.writeFileSafely(path, bytes.data(), bytes.size());
            context.out << path << ": sample sheet written\n";
        });
    });
}

}  // namespace cli
