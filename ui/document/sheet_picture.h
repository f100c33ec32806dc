#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <span>

// From a Sheet's bytes to what every view of it shows, so that a second view draws exactly what
// the first one does.
namespace ui {

// The colour of a colour-table entry whose four bytes (blue, green, red, reserved) start at
// `entryBytes`, as the swatches and the sheet view show it.
QRgb entryColour(const std::uint8_t* entryBytes);

// The picture of an 8-bit bitmap laid out as a Sheet is (the colour table of 256 entries from
// byte 54, the pixel bytes from byte 1078, the bottom row stored first, each row padded to four
// bytes), `size` pixels: picture row y is stored row height - 1 - y and each pixel byte names an
// entry of the bytes' own colour table. A null image when the bytes are shorter than that.
QImage bitmapPicture(std::span<const std::uint8_t> bytes, QSize size);

// The picture of a Sheet's bytes as the sheet view shows it: bitmapPicture() of 256 x 488 pixels.
QImage sheetPicture(std::span<const std::uint8_t> bytes);

}  // namespace ui
