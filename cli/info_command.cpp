#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sheet/bmp_reader.h"
#include "sheet/edit_cycle.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace cli {

namespace {

using PaletteSet = std::array<bool, sheet::kPaletteCount>;

// Palette numbers as "1, 3-5, 9", or "none".
std::string describe(const PaletteSet& set) {
    std::string text;
    for (int p = 0; p < sheet::kPaletteCount; ++p) {
        if (!set[p]) {
            continue;
        }
        int last = p;
        while (last + 1 < sheet::kPaletteCount && set[last + 1]) {
            ++last;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(p + 1);
        if (last > p) {
            text += "-" + std::to_string(last + 1);
        }
        p = last;
    }
    return text.empty() ? "none" : text;
}

bool inBlock(std::size_t offset, std::size_t first) {
    if (offset < first) {
        return false;
    }
    const std::size_t delta = offset - first;
    return delta / sheet::kRowBytes < static_cast<std::size_t>(sheet::kPortraitBlockHeight) &&
           delta % sheet::kRowBytes < static_cast<std::size_t>(sheet::kPortraitBlockWidth);
}

void printInfo(CliContext& context, const std::string& path) {
    auto& state = context.state;
    sheet::readCheckedSheet(state, path);
    const std::uint8_t* bytes = state.WorkBuffer.data();

    PaletteSet inUse{}, sprites{}, oldBlock{}, newBlock{};
    for (int p = 0; p < sheet::kPaletteCount; ++p) {
        inUse[p] = sheet::PaletteInUse(bytes, p);
    }
    for (std::size_t i = sheet::kPixelDataOffset; i < sheet::kSheetFileSize; ++i) {
        const int p = sheet::pixelPalette(bytes[i]);
        if (inBlock(i, sheet::kOldPortraitBlockOffset)) {
            oldBlock[p] = true;
        } else if (inBlock(i, sheet::kNewPortraitBlockOffset)) {
            newBlock[p] = true;
        } else {
            sprites[p] = true;
        }
    }
    context.out << path << ": a 256 × 488 8-bit sheet\n"
                << "  palettes in use:                 " << describe(inUse) << '\n'
                << "  sprite area uses palettes:       " << describe(sprites) << '\n'
                << "  old-layout portrait block uses:  " << describe(oldBlock) << '\n'
                << "  new-layout portrait block uses:  " << describe(newBlock) << '\n';
}

// For a file that is no sheet: what it is and whether normalize can make it one, on stdout; the
// refusal of the sheet read stays the command's error.
void printForeignInfo(CliContext& context, const std::string& path) {
    std::vector<std::uint8_t> file(sheet::kBmpReadLimit);
    const std::size_t size =
        sheet::readBitmapFile(context.state.Files, path, sheet::OpenMode::ReadOnly, file.data());
    try {
        const sheet::BmpPicture picture = sheet::readBmp(path, file.data(), size);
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

}  // namespace

void addInfoCommand(CLI::App& app, CliContext& context) {
    auto sheets = std::make_shared<std::vector<std::string>>();
    auto* info = app.add_subcommand(
        "info",
        "whether each file is a sheet, its palettes in use and the palettes its pixels use");
    info->add_option("SHEET", *sheets, "files to look at (read only)")->required();
    info->callback([&context, sheets] {
        context.forEachSheet(*sheets, [&](const std::string& path) {
            try {
                printInfo(context, path);
            } catch (const sheet::SheetError&) {
                printForeignInfo(context, path);
                throw;
            }
        });
    });
}

}  // namespace cli
