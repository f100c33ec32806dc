// The Sheet check on arbitrary bytes: it never reads outside them, and it accepts exactly the
// files whose fields are those of a 256 x 488 8-bit uncompressed bottom-up bitmap, judged here
// from the layout on its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool isSheet(const std::uint8_t* data, std::size_t size) {
    return size == 126006 && data[0] == 'B' && data[1] == 'M' && le32(data + 10) == 1078 &&
           le32(data + 14) == 40 && le32(data + 18) == 256 && le32(data + 22) == 488 &&
           (data[28] | data[29] << 8) == 8 && le32(data + 30) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto problem = sheet::sheetProblem(data, size);
    if (problem.has_value() == isSheet(data, size)) {
        std::abort();
    }
    bool refused = false;
    try {
        sheet::requireSheet("input.bmp", data, size);
    } catch (const sheet::SheetError&) {
        refused = true;
    }
    if (refused != problem.has_value()) {
        std::abort();
    }
    return 0;
}
