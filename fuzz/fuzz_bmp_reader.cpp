// The reader of other programs' bitmaps on arbitrary bytes: it never reads outside them, every
// picture it accepts has every index inside its colour table, and the Sheet made of it (matched
// to the sample sheet for truecolour) is a Sheet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sheet/bmp_reader.h"
#include "sheet/normalize.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sheet::LikeSheet like{"like.bmp", sheet::makeSampleSheet()};
    try {
        const sheet::BmpPicture picture = sheet::readBmp("input.bmp", data, size);
        if (!picture.truecolour()) {
            if (picture.colourCount == 0 || picture.colourCount > sheet::kEntryCount) {
                std::abort();
            }
            for (std::size_t i = 0; i < sheet::kPixelDataSize; ++i) {
                if (picture.indices[i] >= picture.colourCount) {
                    std::abort();
                }
            }
        }
        std::vector<std::uint8_t> out(sheet::kSheetFileSize);
        sheet::buildSheet("input.bmp", picture, picture.truecolour() ? &like : nullptr, out.data());
        if (sheet::sheetProblem(out.data(), out.size())) {
            std::abort();
        }
    } catch (const sheet::SheetError&) {
    }
    return 0;
}
