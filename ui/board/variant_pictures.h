#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sheet/colour_vision.h"
#include "sheet/release_variants.h"

// The pictures of a sheet's release variants as the board shows them: each made from the bytes
// the release writes for that file, by the release's own functions, then seen through a vision.
namespace ui {

// One variant's picture: the whole sheet of an S file, or the upright 32 x 48 picture of a P
// file, with the file's pixel bytes and its colour table as the vision sees it (8-bit indexed).
struct VariantPicture {
    sheet::VariantKind kind = sheet::VariantKind::Sprite;
    int number = 0;
    QImage picture;
};

class VariantPictures {
public:
    VariantPictures();

    // Makes the pictures of every variant in use of the Sheet image `sheetBytes` (126006 bytes),
    // S files first, each kind by number, as `matrix` sees their colours.
    void update(std::span<const std::uint8_t> sheetBytes, const sheet::VisionMatrix& matrix);

    const std::vector<VariantPicture>& pictures() const { return m_pictures; }

private:
    // The picture of the variant file of `kind` in m_file, its colours as `matrix` sees them.
    QImage seenPicture(std::span<const std::uint8_t> sheetBytes, sheet::VariantKind kind,
                       const sheet::VisionMatrix& matrix);

    std::vector<VariantPicture> m_pictures;
    // One variant's file at a time, as the release writes it.
    std::vector<std::uint8_t> m_file;
    // The sheet's own 256 colours as the vision sees them; a variant's entry that is the same
    // as the sheet's is seen the same, so only the palette the variant brings is worked out.
    std::array<QRgb, 256> m_seen{};
    bool m_identity = true;
};

// A colour as `matrix` sees it.
QRgb seenRgb(const sheet::VisionMatrix& matrix, QRgb colour);

}  // namespace ui
