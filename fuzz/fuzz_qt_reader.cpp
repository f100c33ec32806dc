// Differential: wherever the Sheet check accepts, Qt's image reader must load the same bytes as
// an 8-bit indexed 256 x 488 image whose colours and pixel indices are those of the bytes.
//
// The check looks at the fields the program relies on; Qt also reads two that the check does
// not look at, and there the two legitimately part ways: Qt refuses a bitmap whose planes field
// is not 1 or whose colours-used field exceeds 256, and takes a colours-used field of 1-255 as
// the length of the colour table. So: when planes is 1 and colours used is at most 256, Qt must
// load the image; its colour table must be the first N entries of the file's table (N = colours
// used, or 256 when that is 0), and every pixel index must be its byte. When one of those two
// fields is outside that range, Qt may refuse, and if it loads, the same comparison holds.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sheet/sheet_check.h"

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (sheet::sheetProblem(data, size)) {
        return 0;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "bmp");
    const QImage image = reader.read();

    const unsigned planes = data[26] | data[27] << 8;
    const std::uint32_t coloursUsed = le32(data + 46);
    const bool qtMayRefuse = planes != 1 || coloursUsed > 256;
    if (image.isNull()) {
        require(qtMayRefuse);
        return 0;
    }

    require(image.format() == QImage::Format_Indexed8);
    require(image.width() == 256 && image.height() == 488);
    const int colours = coloursUsed == 0 ? 256 : static_cast<int>(coloursUsed);
    const QList<QRgb> table = image.colorTable();
    require(table.size() == colours);
    for (int e = 0; e < colours; ++e) {
        const std::uint8_t* entry = data + 54 + 4 * e;
        require(table[e] == qRgb(entry[2], entry[1], entry[0]));
    }
    for (int y = 0; y < 488; ++y) {
        const uchar* line = image.constScanLine(y);
        const std::uint8_t* stored = data + 1078 + 256 * static_cast<std::size_t>(487 - y);
        for (int x = 0; x < 256; ++x) {
            require(line[x] == stored[x]);
        }
    }
    return 0;
}
