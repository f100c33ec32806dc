#include "ui/document/file_drawing.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QVector>
#include <cstring>
#include <vector>

#include "sheet/bmp_reader.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"
#include "ui/document/sheet_picture.h"

namespace ui {

namespace {

constexpr int kByteMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

// A colour as the bitmap reader gives it (red + 256 green + 65536 blue), as Qt keeps it.
QRgb readerColour(std::uint32_t colour) {
    return qRgb(static_cast<int>(colour & kByteMask),
                static_cast<int>((colour >> kGreenShift) & kByteMask),
                static_cast<int>((colour >> kBlueShift) & kByteMask));
}

// The picture the bitmap reader decoded: stored row r is picture row 487 - r.
QImage decodedPicture(const sheet::BmpPicture& decoded) {
    const int width = sheet::kSheetWidth;
    const int height = sheet::kSheetHeight;
    if (decoded.truecolour()) {
        QImage picture(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const std::size_t row = static_cast<std::size_t>(height - 1 - y) * sheet::kRowBytes;
            for (int x = 0; x < width; ++x) {
                line[x] = readerColour(decoded.colours[row + static_cast<std::size_t>(x)]);
            }
        }
        return picture;
    }
    QImage picture(width, height, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (std::size_t e = 0; e < decoded.colourCount; ++e) {
        table.push_back(entryColour(decoded.colourTable.get() + e * sheet::kEntryBytes));
    }
    picture.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        std::memcpy(
            picture.scanLine(y),
            decoded.indices.get() + static_cast<std::size_t>(height - 1 - y) * sheet::kRowBytes,
            sheet::kRowBytes);
    }
    return picture;
}

// The refusal of a file that neither the bitmap reader nor the platform's reader can show, in
// Sheetpal's words rather than the platform's: a bitmap, with the bitmap reader's reason, or a
// file that is no bitmap at all; each with the way out.
sheet::SheetError unreadablePicture(const std::string& path, const sheet::SheetImage& image,
                                    const sheet::SheetError& refusal) {
    const bool bitmap = image.bytes.size() >= 2 && image.bytes[sheet::kSignatureOffset] == 'B' &&
                        image.bytes[sheet::kSignatureOffset + 1] == 'M';
    if (bitmap) {
        return sheet::SheetError(std::string(refusal.what()) +
                                 "; save it again from the program that made it as an "
                                 "uncompressed 8-bit BMP, or load another file");
    }
    return sheet::SheetError(path +
                             ": not a picture Sheetpal can show: it is no bitmap (it does not "
                             "start with \"BM\") nor a picture of another known format; load "
                             "a 256 × 488 sheet, or save the picture again as a BMP file");
}

// The picture in `bytes` as the platform's reader shows any picture file, indexed where it has a
// colour table. A bitmap of a Sheet's size is the bitmap reader's to judge: `refusal` is thrown
// for it.
QImage platformPicture(const std::string& path, const sheet::SheetImage& image,
                       const sheet::SheetError& refusal) {
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(image.bytes.data()),
                                static_cast<qsizetype>(image.bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format() == "bmp" &&
        reader.size() == QSize(sheet::kSheetWidth, sheet::kSheetHeight)) {
        // The platform's reader would show rows it never read, filled with whatever memory held.
        throw refusal;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw unreadablePicture(path, image, refusal);
    }
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
        picture = picture.convertToFormat(QImage::Format_Indexed8);
    }
    return picture;
}

}  // namespace

FileDrawing drawFile(const std::string& path, const sheet::SheetImage& image) {
    FileDrawing drawing;
    if (image.isSheet()) {
        drawing.picture = sheetPicture(image.bytes);
    } else {
        try {
            drawing.picture = decodedPicture(sheet::decodeImage(path, image));
        } catch (const sheet::SheetError& refusal) {
            drawing.picture = platformPicture(path, image, refusal);
        }
    }
    drawing.colours.fill(kEmptySwatch);
    if (drawing.picture.format() == QImage::Format_Indexed8) {
        const QVector<QRgb> table = drawing.picture.colorTable();
        drawing.tableSize = static_cast<int>(
            std::min<qsizetype>(table.size(), static_cast<qsizetype>(drawing.colours.size())));
        for (int e = 0; e < drawing.tableSize; ++e) {
            drawing.colours[static_cast<std::size_t>(e)] =
                qRgb(qRed(table[e]), qGreen(table[e]), qBlue(table[e]));
        }
    }
    return drawing;
}

std::optional<int> entryAt(const QImage& picture, QPoint point) {
    if (picture.format() != QImage::Format_Indexed8 || !picture.rect().contains(point)) {
        return std::nullopt;
    }
    return picture.pixelIndex(point);
}

std::optional<sheet::EntryCounts> pictureCounts(const QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8 ||
        picture.size() != QSize(sheet::kSheetWidth, sheet::kSheetHeight)) {
        return std::nullopt;
    }
    // The pixels in the order a Sheet stores them, bottom row first.
    std::vector<std::uint8_t> stored(sheet::kPixelDataSize);
    for (int y = 0; y < sheet::kSheetHeight; ++y) {
        std::memcpy(stored.data() +
                        static_cast<std::size_t>(sheet::kSheetHeight - 1 - y) * sheet::kRowBytes,
                    picture.constScanLine(y), sheet::kRowBytes);
    }
    return sheet::CountPixelEntries(stored.data());
}

}  // namespace ui
