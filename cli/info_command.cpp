#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/info_usage.h"
#include "sheet/bmp_reader.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"

namespace cli {

namespace {

void printInfo(CliContext& context, const std::string& path, const sheet::SheetImage& image,
               bool entries) {
    const SheetUsage usage = sheetUsage(image.bytes.data());
    context.out << path << ": a 256 × 488 8-bit sheet\n"
                << "  palettes in use:                 " << describe(usage.inUse) << '\n'
                << "  sprite area uses palettes:       " << describe(usage.sprites) << '\n'
                << "  old-layout portrait block uses:  " << describe(usage.oldBlock) << '\n'
                << "  new-layout portrait block uses:  " << describe(usage.newBlock) << '\n';
    if (entries) {
        printEntryCounts(context.out, usage.counts);
    }
}

// For a file that is no sheet: what it is and whether normalize can make it one, on stdout; the
// refusal of the sheet read stays the command's error.
void printForeignInfo(CliContext& context, const std::string& path,
                      const sheet::SheetImage& image) {
    try {
        const sheet::BmpPicture picture = sheet::decodeImage(path, image);
        context.out << path << ": not a sheet: " << picture.fields() << '\n'
                    << (picture.truecolour()
                            ? "  normalize --like SHEET can make it a sheet, matching its colours "
                              "to SHEET's\n"
                            : "  normalize can make it a sheet, keeping every pixel\n");
    } catch (const sheet::SheetError& e) {
        context.out << path << ": not a sheet\n  normalize cannot make it one: " << e.what()
                    << '\n';
    }
}

// One read of each file, whatever it turns out to be.
void printFile(CliContext& context, const std::string& path, bool entries, bool json) {
    const sheet::SheetImage image = sheet::readSheetImage(context.state.Files, path);
    if (json) {
        // A file that is no sheet fails the run as in the text form, with its reason in the
        // object rather than on stderr.
        if (image.problem) {
            printNotSheetJson(context.out, path, *image.problem);
            context.status = 1;
        } else {
            printSheetJson(context.out, path, sheetUsage(image.bytes.data()));
        }
        return;
    }
    if (image.problem) {
        // What normalize can do goes to stdout; the refusal goes as it stands, without the
        // advice the other commands add to it.
        printForeignInfo(context, path, image);
        try {
            sheet::throwNotASheet(path, *image.problem);
        } catch (const sheet::SheetError& e) {
            context.report(std::string(e.what()));
        }
        return;
    }
    printInfo(context, path, image, entries);
}

}  // namespace

void defineInfo(CLI::App& info, CliContext& context) {
    auto sheets = std::make_shared<std::vector<std::string>>();
    auto entries = std::make_shared<bool>(false);
    auto json = std::make_shared<bool>(false);
    pathOption(info.add_option("SHEET", *sheets, "files to look at (read only)"))->required();
    info.add_flag("--entries", *entries, "also the pixel count of every colour-table entry");
    info.add_flag("--json", *json, "one JSON object per file, counts included, for scripts");
    info.callback([&context, sheets, entries, json] {
        context.forEachSheet(
            *sheets, [&](const std::string& path) { printFile(context, path, *entries, *json); });
    });
}

}  // namespace cli
