#include "ui/board/variant_pictures.h"

#include <QVector>

#include "sheet/release_layout.h"
#include "sheet/sheet_layout.h"
#include "ui/document/sheet_picture.h"

namespace ui {

namespace {

bool isIdentity(const sheet::VisionMatrix& matrix) {
    return matrix == sheet::visionMatrix(sheet::Vision::Normal, 0);
}

bool sameEntry(const std::uint8_t* a, const std::uint8_t* b) {
    return a[sheet::kBlueByte] == b[sheet::kBlueByte] &&
           a[sheet::kGreenByte] == b[sheet::kGreenByte] && a[sheet::kRedByte] == b[sheet::kRedByte];
}

}  // namespace

QRgb seenRgb(const sheet::VisionMatrix& matrix, QRgb colour) {
    const sheet::Rgb seen = sheet::seenColour(
        matrix, {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
                 static_cast<std::uint8_t>(qBlue(colour))});
    return qRgb(seen.red, seen.green, seen.blue);
}

VariantPictures::VariantPictures() : m_file(sheet::kSheetFileSize) {}

QImage VariantPictures::seenPicture(std::span<const std::uint8_t> sheetBytes,
                                    sheet::VariantKind kind, const sheet::VisionMatrix& matrix) {
    const QSize size = kind == sheet::VariantKind::Sprite
                           ? QSize(sheet::kSheetWidth, sheet::kSheetHeight)
                           : QSize(sheet::kPortraitFileWidth, sheet::kPortraitFileHeight);
    QImage picture = bitmapPicture(
        std::span<const std::uint8_t>(m_file).first(sheet::variantFileSize(kind)), size);
    if (!m_identity) {
        QVector<QRgb> colours = picture.colorTable();
        for (int e = 0; e < colours.size(); ++e) {
            const std::size_t at = sheet::entryOffset(e);
            colours[e] = sameEntry(m_file.data() + at, sheetBytes.data() + at)
                             ? m_seen[static_cast<std::size_t>(e)]
                             : seenRgb(matrix, colours[e]);
        }
        picture.setColorTable(colours);
    }
    return picture;
}

void VariantPictures::update(std::span<const std::uint8_t> sheetBytes,
                             const sheet::VisionMatrix& matrix) {
    m_pictures.clear();
    if (sheetBytes.size() < sheet::kSheetFileSize) {
        return;
    }
    m_identity = isIdentity(matrix);
    if (!m_identity) {
        for (int e = 0; e < static_cast<int>(sheet::kEntryCount); ++e) {
            m_seen[static_cast<std::size_t>(e)] =
                seenRgb(matrix, entryColour(sheetBytes.data() + sheet::entryOffset(e)));
        }
    }
    const std::uint8_t* bytes = sheetBytes.data();
    for (const int n : sheet::VariantsInUse(bytes, sheet::VariantKind::Sprite)) {
        sheet::MakeSpriteVariant(bytes, n, m_file.data());
        m_pictures.push_back({sheet::VariantKind::Sprite, n,
                              seenPicture(sheetBytes, sheet::VariantKind::Sprite, matrix)});
    }
    for (const int n : sheet::VariantsInUse(bytes, sheet::VariantKind::Portrait)) {
        sheet::MakePortraitVariant(bytes, n, m_file.data());
        m_pictures.push_back({sheet::VariantKind::Portrait, n,
                              seenPicture(sheetBytes, sheet::VariantKind::Portrait, matrix)});
    }
}

}  // namespace ui
