#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sheet/entry_counts.h"

namespace sheet {
struct SheetImage;
}

namespace ui {

// What a file's bytes show, as every view draws it: the picture, and the colour table it is
// drawn with, so that the swatches, their tooltips, the usage highlight and the pixel tooltip all
// describe the table that is drawn.
struct FileDrawing {
    // The colours of the 256 swatches.
    using Colours = std::array<QRgb, 256>;

    // Indexed (Format_Indexed8) whenever the picture has a colour table; truecolour otherwise.
    QImage picture;
    // The picture's colour table, swatch by swatch; white past its entries.
    Colours colours{};
    // How many entries the table has: 256 for a Sheet, 0 for truecolour.
    int tableSize = 0;
};

// The colour of a swatch that no entry fills.
inline constexpr QRgb kEmptySwatch = 0xFFFFFFFF;

// Draws `image`, read from the file at `path`: a Sheet from its own bytes; any 256 x 488 bitmap
// the bitmap reader decodes from what it decodes, never from bytes no file holds; any other
// picture (another size, another format) as the platform's reader shows it. Throws SheetError
// with the bitmap reader's reason for a 256 x 488 bitmap it refuses (cut short, a header that
// contradicts itself), and naming the file for anything that cannot be shown at all.
FileDrawing drawFile(const std::string& path, const sheet::SheetImage& image);

// The colour-table entry of the pixel at `point` of an indexed `picture`; nothing outside it or
// for truecolour.
std::optional<int> entryAt(const QImage& picture, QPoint point);

// How many pixels of an indexed 256 x 488 `picture` name each entry, over the whole picture and
// within each layout's portrait block; nothing for any other picture.
std::optional<sheet::EntryCounts> pictureCounts(const QImage& picture);

}  // namespace ui
