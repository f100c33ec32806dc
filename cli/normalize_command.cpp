#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "sheet/normalize.h"
#include "sheet/sheet_error.h"

namespace cli {

namespace {

struct NormalizeOptions {
    std::vector<std::string> files;
    std::string like;
};

void normalizeFiles(CliContext& context, const NormalizeOptions& options) {
    std::optional<sheet::LikeSheet> like;
    if (!options.like.empty()) {
        like = sheet::readLikeSheet(context.state.Files, options.like);
    }
    sheet::NormalizeSheets(
        context.state, options.files, like ? &*like : nullptr,
        [&](const std::string& path, const std::string& change, const sheet::SheetError* error) {
            if (error != nullptr) {
                context.report(*error);
            } else if (change.empty()) {
                context.out << path << ": already a sheet, left as it is\n";
            } else {
                context.out << path << ": " << change << '\n';
            }
        });
}

}  // namespace

void defineNormalize(CLI::App& normalize, CliContext& context) {
    auto options = std::make_shared<NormalizeOptions>();
    pathOption(
        normalize.add_option("FILE", options->files, "256 x 488 bitmaps, rewritten in place"))
        ->required();
    pathOption(normalize.add_option("--like", options->like,
                                    "the sheet the files were exported from: each pixel takes the "
                                    "entry of its colour there (needed for truecolour)"));
    normalize.callback([&context, options] {
        try {
            normalizeFiles(context, *options);
        } catch (const sheet::SheetError& e) {
            context.report(e);
        }
    });
}

}  // namespace cli
