/*
 * Defines the sample command: one required OUT path, passed through forEachSheet, gets the bytes
 * of makeSampleSheet written with writeFileSafely, and the path is reported.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "sheet/sample_sheet.h"

namespace cli {

void defineSample(CLI::App& sample, CliContext& context) {
    auto out = std::make_shared<std::string>();
    pathOption(sample.add_option("OUT", *out, "the file to write"))->required();
    sample.callback([&context, out] {
        context.forEachSheet({*out}, [&](const std::string& path) {
            const auto bytes = sheet::makeSampleSheet();
            context.state.Files.writeFileSafely(path, bytes.data(), bytes.size());
            context.out << path << ": sample sheet written\n";
        });
    });
}

}  // namespace cli
