#include "ui/document/sheet_picture.h"

#include <QVector>
#include <cstring>

#include "sheet/sheet_layout.h"

namespace ui {

QRgb entryColour(const std::uint8_t* entryBytes) {
    // The layout's display colour keeps red in the low byte, where a QRgb keeps blue.
    const QRgb display = sheet::displayColour(entryBytes);
    return qRgb(qBlue(display), qGreen(display), qRed(display));
}

QImage bitmapPicture(std::span<const std::uint8_t> bytes, QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    // A stored row is padded to a whole number of four-byte words.
    constexpr std::size_t kRowWord = 4;
    const auto width = static_cast<std::size_t>(size.width());
    const std::size_t rowBytes = (width + kRowWord - 1) / kRowWord * kRowWord;
    const auto height = static_cast<std::size_t>(size.height());
    if (bytes.size() < sheet::kPixelDataOffset + rowBytes * height) {
        return {};
    }
    QImage picture(size, QImage::Format_Indexed8);
    QVector<QRgb> colours(static_cast<qsizetype>(sheet::kEntryCount));
    for (int e = 0; e < static_cast<int>(sheet::kEntryCount); ++e) {
        colours[e] = entryColour(bytes.data() + sheet::entryOffset(e));
    }
    picture.setColorTable(colours);
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(picture.scanLine(static_cast<int>(y)),
                    bytes.data() + sheet::kPixelDataOffset + rowBytes * (height - 1 - y), width);
    }
    return picture;
}

QImage sheetPicture(std::span<const std::uint8_t> bytes) {
    return bitmapPicture(bytes, QSize(sheet::kSheetWidth, sheet::kSheetHeight));
}

}  // namespace ui
