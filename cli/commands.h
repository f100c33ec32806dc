#pragma once

#include <span>

// The parser is only named here, so that a file that runs the commands does not compile it.
namespace CLI {
class App;
}

namespace cli {

struct CliContext;

// One command of sheetpal-cli: the name it is run by, its line in the help, and the function
// that gives the subcommand its arguments and its action.
struct Command {
    const char* name;
    const char* help;
    void (*define)(CLI::App& command, CliContext& context);
};

// Every command, in the order the help lists them.
std::span<const Command> commands();

// The command named `name`, or nullptr.
const Command* commandNamed(const char* name);

// What each command adds to its subcommand.
void definePalettes(CLI::App& command, CliContext& context);
void defineNullPalette(CLI::App& command, CliContext& context);
void defineCopyPalette(CLI::App& command, CliContext& context);
void defineConvertNew(CLI::App& command, CliContext& context);
void defineRevertOld(CLI::App& command, CliContext& context);
void defineInfo(CLI::App& command, CliContext& context);
void defineNormalize(CLI::App& command, CliContext& context);
void defineExportPalette(CLI::App& command, CliContext& context);
void defineImportPalette(CLI::App& command, CliContext& context);
void defineRelease(CLI::App& command, CliContext& context);
void defineDemo(CLI::App& command, CliContext& context);
void defineSample(CLI::App& command, CliContext& context);
void defineShiftPalette(CLI::App& command, CliContext& context);
void defineRamp(CLI::App& command, CliContext& context);
void defineSwapPalettes(CLI::App& command, CliContext& context);
void defineVariants(CLI::App& command, CliContext& context);
void defineSpread(CLI::App& command, CliContext& context);

}  // namespace cli
