#include "sheet/bmp_reader.h"

#include <algorithm>
#include <cstring>

#include "sheet/bmp_layout.h"
#include "sheet/files/file_layer.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

using namespace bmp;

constexpr std::size_t kPixels = kPixelDataSize;
constexpr unsigned kTruecolourBits = 24;
constexpr unsigned kQuadBits = 32;
constexpr std::uint32_t kByteMask = 0xFF;
constexpr unsigned kMaskBits = 8;

std::string describeCompression(BmpCompression compression) {
    switch (compression) {
        case BmpCompression::Rle8:
            return "RLE8";
        case BmpCompression::Rle4:
            return "RLE4";
        case BmpCompression::Bitfields:
            return "bit fields";
        case BmpCompression::None:
            break;
    }
    return "uncompressed";
}

// Where one channel sits in a 32-bit pixel: eight bits from `shift`.
struct Channel {
    unsigned shift = 0;
};

class Decoder {
public:
    Decoder(const std::string& name, const std::uint8_t* bytes, std::size_t size)
        : m_name(name), m_bytes(bytes), m_size(size) {}

    BmpPicture decode() {
        readHeader();
        if (m_picture.truecolour()) {
            readTruecolour();
        } else {
            readColourTable();
            m_picture.indices = std::make_unique_for_overwrite<std::uint8_t[]>(kPixels);
            if (m_picture.compression == BmpCompression::Rle8 ||
                m_picture.compression == BmpCompression::Rle4) {
                readRle();
            } else {
                readIndexed();
            }
            checkIndices();
        }
        return std::move(m_picture);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw SheetError(m_name + ": cannot be read as a 256 × 488 bitmap: " + reason);
    }

    // Checks that `count` bytes from `offset` lie inside the file, naming `what` otherwise.
    void need(std::size_t offset, std::size_t count, const char* what) const {
        if (offset > m_size || count > m_size - offset) {
            fail(std::string("cut short: ") + what + " needs bytes up to " +
                 std::to_string(offset + count) + ", the file has " + std::to_string(m_size));
        }
    }

    // Checks that `count` bytes of pixels from the header's pixel-data offset lie inside the
    // file. When they do not, but the offset lies past the file's end, or the pixels would fit
    // from `dataStart`, where the header and colour table end, it is the offset that is wrong,
    // and the refusal says so instead of calling the file cut short.
    void needPixels(std::size_t dataStart, std::size_t count) const {
        const std::string said = "pixels said to start at offset " + std::to_string(m_pixelOffset);
        const std::string wrong = ": the pixel-data offset in the header (bytes 10-13) is wrong";
        if (m_pixelOffset > m_size) {
            fail(said + ", past the end of the file's " + std::to_string(m_size) + " bytes" +
                 wrong);
        }
        const bool fits = count <= m_size - m_pixelOffset;
        if (!fits && dataStart <= m_size && count <= m_size - dataStart) {
            fail(said + ", where the file's " + std::to_string(m_size) + " bytes leave " +
                 std::to_string(m_size - m_pixelOffset) + " of the " + std::to_string(count) +
                 " bytes they take; from offset " + std::to_string(dataStart) +
                 ", right after the header and colour table, they would fit" + wrong);
        }
        need(m_pixelOffset, count, "the pixel data");
    }

    std::uint32_t le32(std::size_t offset) const { return readLe32(m_bytes + offset); }
    std::uint16_t le16(std::size_t offset) const { return readLe16(m_bytes + offset); }

    void readHeader() {
        need(0, kFileHeaderSize + 4, "the file header");
        if (m_bytes[kSignatureOffset] != 'B' || m_bytes[kSignatureOffset + 1] != 'M') {
            fail("no \"BM\" signature");
        }
        m_pixelOffset = le32(kPixelOffsetField);
        const std::uint32_t infoSize = le32(kInfoHeaderStart);
        constexpr std::uint32_t kKnownSizes[] = {
            kCoreHeaderSize,     kOs2ShortHeaderSize,  kOs2HeaderSize, kInfoHeaderSize,
            kRgbMasksHeaderSize, kRgbaMasksHeaderSize, kV4HeaderSize,  kV5HeaderSize};
        if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), infoSize) ==
            std::end(kKnownSizes)) {
            fail("an info header of " + std::to_string(infoSize) + " bytes, of no known layout");
        }
        need(kInfoHeaderStart, infoSize, "the info header");
        m_picture.infoHeaderSize = infoSize;
        m_headerEnd = kInfoHeaderStart + infoSize;
        const std::uint8_t* info = m_bytes + kInfoHeaderStart;

        std::int64_t width = 0;
        std::int64_t height = 0;
        std::uint32_t compression = kRgb;
        std::uint32_t coloursUsed = 0;
        if (infoSize == kCoreHeaderSize) {
            width = readLe16(info + kCoreWidth);
            height = readLe16(info + kCoreHeight);
            m_picture.bitsPerPixel = readLe16(info + kCoreBits);
        } else {
            width = static_cast<std::int32_t>(readLe32(info + kWidth));
            height = static_cast<std::int32_t>(readLe32(info + kHeight));
            m_picture.bitsPerPixel = readLe16(info + kBits);
            if (infoSize > kOs2ShortHeaderSize) {
                compression = readLe32(info + kCompression);
                coloursUsed = readLe32(info + kColoursUsed);
            }
        }
        if (width != kSheetWidth || (height != kSheetHeight && height != -kSheetHeight)) {
            fail(pictureSizeText(width, height));
        }
        m_picture.topDown = height < 0;
        const unsigned bits = m_picture.bitsPerPixel;
        if (bits != 1 && bits != 4 && bits != kBitsPerPixel && bits != kTruecolourBits &&
            bits != kQuadBits) {
            fail(std::to_string(bits) + " bits per pixel; 1, 4, 8, 24 and 32 can be read");
        }
        readCompression(compression);
        if (m_picture.topDown && m_picture.compression != BmpCompression::None &&
            m_picture.compression != BmpCompression::Bitfields) {
            fail("compressed rows stored top-down, which the header's own rules forbid");
        }
        if (!m_picture.truecolour()) {
            const std::size_t most = std::size_t{1} << bits;
            if (coloursUsed > most) {
                fail("a colour table of " + std::to_string(coloursUsed) + " entries for " +
                     std::to_string(bits) + "-bit pixels");
            }
            m_picture.colourCount = coloursUsed == 0 ? most : coloursUsed;
        }
    }

    void readCompression(std::uint32_t compression) {
        const unsigned bits = m_picture.bitsPerPixel;
        const bool os2 = m_picture.infoHeaderSize == kOs2HeaderSize;
        if (compression == kRgb) {
            return;
        }
        if (compression == kRle8 && bits == kBitsPerPixel) {
            m_picture.compression = BmpCompression::Rle8;
        } else if (compression == kRle4 && bits == 4) {
            m_picture.compression = BmpCompression::Rle4;
        } else if (compression == kBitfields && !os2 &&
                   (bits <= kBitsPerPixel || bits == kQuadBits)) {
            // Bit fields on indexed pixels mean nothing; GIMP 2.10.22 wrote them, pixels as usual.
            m_picture.compression = BmpCompression::Bitfields;
        } else if (compression == kRle8 || compression == kRle4 ||
                   (compression == kBitfields && !os2)) {
            fail("compression method " + std::to_string(compression) + " on " +
                 std::to_string(bits) + "-bit pixels");
        } else {
            fail("compression method " + std::to_string(compression) + (os2 ? " of OS/2" : "") +
                 ", which cannot be read");
        }
    }

    // Where the colour table ends, and the pixels of an indexed picture may start.
    std::size_t tableEnd() const {
        const bool core = m_picture.infoHeaderSize == kCoreHeaderSize;
        return m_headerEnd + m_picture.colourCount * (core ? kCoreEntryBytes : kEntryBytes);
    }

    // The table starts right after the info header and must end before the pixels.
    void readColourTable() {
        const bool core = m_picture.infoHeaderSize == kCoreHeaderSize;
        const std::size_t entryBytes = core ? kCoreEntryBytes : kEntryBytes;
        const std::size_t count = m_picture.colourCount;
        need(m_headerEnd, count * entryBytes, "the colour table");
        if (m_pixelOffset < m_headerEnd + count * entryBytes) {
            fail("pixels said to start at offset " + std::to_string(m_pixelOffset) +
                 ", inside the header or the colour table of " + std::to_string(count) +
                 " entries");
        }
        m_picture.colourTable = std::make_unique<std::uint8_t[]>(count * kEntryBytes);
        for (std::size_t e = 0; e < count; ++e) {
            const std::uint8_t* from = m_bytes + m_headerEnd + e * entryBytes;
            std::uint8_t* to = m_picture.colourTable.get() + e * kEntryBytes;
            std::memcpy(to, from, entryBytes);
        }
    }

    // Uncompressed rows of 1, 4 or 8 bits, high bits first.
    void readIndexed() {
        const unsigned bits = m_picture.bitsPerPixel;
        const std::size_t rowBytes = storedRowBytes(kSheetWidth, bits);
        needPixels(tableEnd(), rowBytes * kSheetHeight);
        std::uint8_t* indices = m_picture.indices.get();
        if (bits == kBitsPerPixel && !m_picture.topDown) {
            // Rows of 256 bytes stored bottom-up, as a Sheet stores them: one copy.
            std::memcpy(indices, m_bytes + m_pixelOffset, kPixels);
            return;
        }
        for (int row = 0; row < kSheetHeight; ++row) {
            const std::uint8_t* from = m_bytes + m_pixelOffset + rowBytes * sourceRow(row);
            std::uint8_t* to = indices + kRowBytes * static_cast<std::size_t>(row);
            if (bits == kBitsPerPixel) {
                std::memcpy(to, from, kRowBytes);
                continue;
            }
            const unsigned perByte = kBitsPerPixel / bits;
            const unsigned mask = (1u << bits) - 1;
            for (std::size_t x = 0; x < kRowBytes; ++x) {
                const unsigned shift =
                    kBitsPerPixel - bits * (1 + static_cast<unsigned>(x % perByte));
                to[x] = static_cast<std::uint8_t>(
                    static_cast<unsigned>(from[x / perByte]) >> shift & mask);
            }
        }
    }

    // The stored row of the file that holds Sheet row `row` (bottom-up).
    std::size_t sourceRow(int row) const {
        return static_cast<std::size_t>(m_picture.topDown ? kSheetHeight - 1 - row : row);
    }

    // RLE8 and RLE4: runs and escapes from the pixel offset to the end of the picture. Every
    // step takes at least two bytes of the file and writes only inside the picture, so a
    // stream can neither loop nor write without bound; pixels it skips keep index 0.
    void readRle() {
        const bool four = m_picture.compression == BmpCompression::Rle4;
        std::uint8_t* indices = m_picture.indices.get();
        std::memset(indices, 0, kPixels);
        needPixels(tableEnd(), 0);
        std::size_t at = m_pixelOffset;
        std::size_t x = 0;
        std::size_t row = 0;
        constexpr std::size_t kWidth = kSheetWidth;
        constexpr std::size_t kHeight = kSheetHeight;
        const auto place = [&](std::size_t count) {
            if (row >= kHeight) {
                fail("a run past the picture's last row");
            }
            if (count > kWidth - x) {
                fail("a run that overruns row " + std::to_string(kHeight - 1 - row) +
                     " (from the top) at x " + std::to_string(x));
            }
            return indices + row * kWidth + x;
        };
        for (;;) {
            if (m_size - at < 2) {
                fail("cut short: the compressed pixels end without their end-of-picture mark");
            }
            const std::uint8_t count = m_bytes[at];
            const std::uint8_t value = m_bytes[at + 1];
            at += 2;
            if (count > 0) {
                std::uint8_t* to = place(count);
                for (std::size_t i = 0; i < count; ++i) {
                    to[i] = four ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F)
                                 : value;
                }
                x += count;
                continue;
            }
            if (value == kEndOfPicture) {
                return;
            }
            if (value == kEndOfLine) {
                x = 0;
                if (++row > kHeight) {
                    fail("an end of line past the picture's last row");
                }
                continue;
            }
            if (value == kDelta) {
                need(at, 2, "a delta escape");
                x += m_bytes[at];
                row += m_bytes[at + 1];
                at += 2;
                if (x > kWidth || row >= kHeight) {
                    fail("a delta escape that leaves the picture");
                }
                continue;
            }
            // A literal run of `value` pixels, padded to an even number of bytes.
            const std::size_t dataBytes = four ? (value + 1u) / 2 : value;
            const std::size_t padded = dataBytes + dataBytes % 2;
            need(at, padded, "a literal run");
            std::uint8_t* to = place(value);
            const std::uint8_t* from = m_bytes + at;
            for (std::size_t i = 0; i < value; ++i) {
                to[i] = four ? static_cast<std::uint8_t>(i % 2 == 0 ? from[i / 2] >> 4
                                                                    : from[i / 2] & 0x0F)
                             : from[i];
            }
            x += value;
            at += padded;
        }
    }

    void checkIndices() const {
        const std::size_t count = m_picture.colourCount;
        if (count > kByteMask) {
            return;
        }
        const std::uint8_t* indices = m_picture.indices.get();
        std::uint8_t highest = 0;
        for (std::size_t i = 0; i < kPixels; ++i) {
            highest = std::max(highest, indices[i]);
        }
        if (highest < count) {
            return;
        }
        const std::size_t i = static_cast<std::size_t>(
            std::find_if(indices, indices + kPixels, [&](std::uint8_t v) { return v >= count; }) -
            indices);
        fail("the pixel at x " + std::to_string(i % kRowBytes) + ", y " +
             std::to_string(kSheetHeight - 1 - i / kRowBytes) + " (from the top) uses entry " +
             std::to_string(indices[i]) + ", past the colour table of " + std::to_string(count) +
             " entries");
    }

    // Eight contiguous bits of `mask`, or a refusal.
    Channel channel(std::uint32_t mask, const char* colour) const {
        Channel c;
        while (c.shift < kQuadBits - kMaskBits && (mask >> c.shift & 1) == 0) {
            ++c.shift;
        }
        if (mask != kByteMask << c.shift) {
            fail(std::string("a ") + colour + " mask that is not eight bits in a row");
        }
        return c;
    }

    void readTruecolour() {
        const unsigned bits = m_picture.bitsPerPixel;
        Channel red{16}, green{8}, blue{0};
        std::size_t dataStart = m_headerEnd;
        if (m_picture.compression == BmpCompression::Bitfields) {
            std::size_t masks = kInfoHeaderStart + kMasks;
            if (m_picture.infoHeaderSize == kInfoHeaderSize) {
                masks = m_headerEnd;
                dataStart += kMaskBytes;
            }
            need(masks, kMaskBytes, "the colour-mask field");
            red = channel(le32(masks), "red");
            green = channel(le32(masks + 4), "green");
            blue = channel(le32(masks + 8), "blue");
        }
        if (m_pixelOffset < dataStart) {
            fail("pixels said to start at offset " + std::to_string(m_pixelOffset) +
                 ", inside the header");
        }
        const std::size_t pixelBytes = bits / kMaskBits;
        const std::size_t rowBytes = storedRowBytes(kSheetWidth, bits);
        needPixels(dataStart, rowBytes * kSheetHeight);
        m_picture.colours = std::make_unique_for_overwrite<std::uint32_t[]>(kPixels);
        for (int row = 0; row < kSheetHeight; ++row) {
            const std::uint8_t* from = m_bytes + m_pixelOffset + rowBytes * sourceRow(row);
            std::uint32_t* to = m_picture.colours.get() + kRowBytes * static_cast<std::size_t>(row);
            for (std::size_t x = 0; x < kRowBytes; ++x) {
                const std::uint8_t* p = from + x * pixelBytes;
                if (bits == kTruecolourBits) {
                    to[x] = static_cast<std::uint32_t>(p[2]) |
                            static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[0]) << 16;
                } else {
                    const std::uint32_t v = readLe32(p);
                    to[x] = (v >> red.shift & kByteMask) | (v >> green.shift & kByteMask) << 8 |
                            (v >> blue.shift & kByteMask) << 16;
                }
            }
        }
    }

    const std::string& m_name;
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_pixelOffset = 0;
    std::size_t m_headerEnd = 0;
    BmpPicture m_picture;
};

}  // namespace

std::uint32_t BmpPicture::entryColour(std::size_t e) const {
    return displayColour(colourTable.get() + e * kEntryBytes);
}

std::uint32_t BmpPicture::pixelColour(std::size_t i) const {
    return truecolour() ? colours[i] : entryColour(indices[i]);
}

std::string BmpPicture::layout() const {
    std::string text = std::to_string(infoHeaderSize) + "-byte header";
    if (truecolour()) {
        text += ", " + std::to_string(bitsPerPixel) + "-bit truecolour";
    } else {
        if (bitsPerPixel != kBitsPerPixel) {
            text += ", " + std::to_string(bitsPerPixel) + "-bit";
        }
        text += ", " + std::to_string(colourCount) + " colours";
    }
    if (compression != BmpCompression::None) {
        text += ", " + describeCompression(compression);
    }
    if (topDown) {
        text += ", top-down";
    }
    return text;
}

std::string BmpPicture::fields() const {
    std::string text = std::to_string(infoHeaderSize) + "-byte info header";
    if (infoHeaderSize == kCoreHeaderSize) {
        text += " (OS/2 1.x)";
    } else if (infoHeaderSize == kOs2ShortHeaderSize || infoHeaderSize == kOs2HeaderSize) {
        text += " (OS/2 2.x)";
    }
    text += ", " + std::to_string(bitsPerPixel) + (bitsPerPixel == 1 ? " bit" : " bits") +
            " per pixel, " + describeCompression(compression) + ", ";
    text += truecolour() ? std::string("truecolour") : std::to_string(colourCount) + " colours";
    text += topDown ? ", top-down rows" : ", bottom-up rows";
    return text;
}

BmpPicture readBmp(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
    return Decoder(name, bytes, size).decode();
}

BitmapFile readBitmapFile(FileLayer& files, const std::string& path, OpenMode mode) {
    BitmapFile file{std::make_unique_for_overwrite<std::uint8_t[]>(kBmpReadLimit), 0};
    std::uint64_t fileSize = 0;
    file.size = files.readFile(path, mode, file.bytes.get(), kBmpReadLimit, &fileSize);
    if (fileSize > file.size) {
        throwTooLongForBitmap(path, fileSize);
    }
    return file;
}

void throwTooLongForBitmap(const std::string& path, std::uint64_t fileSize) {
    throw SheetError(path + ": cannot be read as a 256 × 488 bitmap: " + std::to_string(fileSize) +
                     " bytes long, more than any such bitmap needs");
}

}  // namespace sheet
