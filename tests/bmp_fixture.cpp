#include "tests/bmp_fixture.h"

#include <algorithm>

namespace bmp_fixture {

namespace {

void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    fixture::setLe32(b, at, v);
}

// The picture row stored at file row r (the first stored row is the bottom unless top-down).
int pictureRow(const Layout& layout, int r) {
    return layout.topDown ? r : kHeight - 1 - r;
}

// One row of 1, 4 or 8-bit indices, high bits first, padded to four bytes.
void packRow(Bytes& out, const Picture& picture, int y, unsigned bits) {
    const unsigned perByte = 8 / bits;
    const std::size_t rowBytes = (kWidth * bits + 31) / 32 * 4;
    const std::size_t start = out.size();
    out.resize(start + rowBytes, 0);
    for (int x = 0; x < kWidth; ++x) {
        const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x) % perByte);
        out[start + static_cast<std::size_t>(x) / perByte] |=
            static_cast<std::uint8_t>(picture.at(x, y) << shift);
    }
}

// One row as RLE8 or RLE4: runs of one index as encoded runs, the rest as literal runs and,
// with deltas, stretches of index 0 skipped.
void rleRow(Bytes& out, const Picture& picture, int y, bool four, bool deltas, int& pendingRows) {
    std::vector<std::uint8_t> row(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        row[static_cast<std::size_t>(x)] = picture.at(x, y);
    }
    const bool blank = std::all_of(row.begin(), row.end(), [](std::uint8_t v) { return v == 0; });
    if (deltas && blank) {
        ++pendingRows;
        return;
    }
    // Rows of index 0 before this one: a delta moves up over them.
    while (pendingRows > 0) {
        const int dy = std::min(pendingRows, 255);
        out.insert(out.end(), {0, 2, 0, static_cast<std::uint8_t>(dy)});
        pendingRows -= dy;
    }
    const auto nibbles = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a << 4 | b);
    };
    const auto value = [&](int x) { return row[static_cast<std::size_t>(x)]; };
    // The length of the run that starts at x: one index repeated, or in RLE4 two alternating.
    const auto runAt = [&](int x) {
        const std::uint8_t a = value(x);
        const std::uint8_t b = four && x + 1 < kWidth ? value(x + 1) : a;
        int run = 1;
        while (x + run < kWidth && run < 255 && value(x + run) == (run % 2 == 1 ? b : a)) {
            ++run;
        }
        return run;
    };
    int x = 0;
    while (x < kWidth) {
        int zeros = 0;
        while (x + zeros < kWidth && value(x + zeros) == 0) {
            ++zeros;
        }
        if (deltas && x + zeros == kWidth) {
            break;  // the end of line below skips the rest
        }
        if (deltas && zeros >= 4) {
            out.insert(out.end(), {0, 2, static_cast<std::uint8_t>(zeros), 0});
            x += zeros;
            continue;
        }
        const int run = runAt(x);
        int literal = 0;
        while (x + literal < kWidth && literal < 254 && runAt(x + literal) < 3) {
            ++literal;
        }
        if (run >= 3 || literal < 3) {
            const int count = run >= 3 ? run : std::min(run, 2);
            const std::uint8_t a = value(x);
            const std::uint8_t b = count > 1 ? value(x + 1) : a;
            out.push_back(static_cast<std::uint8_t>(count));
            out.push_back(four ? nibbles(a, b) : a);
            x += count;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(literal));
        std::size_t bytes = 0;
        for (int i = 0; i < literal; i += four ? 2 : 1) {
            const std::uint8_t w = i + 1 < literal ? value(x + i + 1) : 0;
            out.push_back(four ? nibbles(value(x + i), w) : value(x + i));
            ++bytes;
        }
        if (bytes % 2 == 1) {
            out.push_back(0);
        }
        x += literal;
    }
    out.insert(out.end(), {0, 0});
}

}  // namespace

Picture makePicture(int colours) {
    Picture picture;
    picture.indices.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int v = 0;
            if (y < 40) {
                v = (x / (1 + y % 9) + y) % colours;  // runs of varied length
            } else if (y < 200) {
                v = (x * 7 + y * 13 + (x * y) % 5) % colours;  // few repeats
            } else if (y < 240 || (x > 60 && x < 100)) {
                v = 0;  // blank rows and a blank stretch
            } else {
                v = (x / 16 + y / 8) % colours;
            }
            picture.indices[static_cast<std::size_t>(y) * kWidth + x] =
                static_cast<std::uint8_t>(v);
        }
    }
    // Every entry occurs, the last one too.
    for (int e = 0; e < colours; ++e) {
        picture.indices[static_cast<std::size_t>(kHeight - 1) * kWidth + e] =
            static_cast<std::uint8_t>(e);
    }
    for (int e = 0; e < colours; ++e) {
        // Colours all distinct, reserved bytes kept as written.
        picture.table.push_back({static_cast<std::uint8_t>(e * 3 + 1),
                                 static_cast<std::uint8_t>(255 - e),
                                 static_cast<std::uint8_t>(e * 7 % 256),
                                 static_cast<std::uint8_t>(e % 3 == 0 ? 0 : e)});
    }
    return picture;
}

Bytes encode(const Picture& picture, const Layout& layout) {
    const bool truecolour = layout.bits > 8;
    const bool core = layout.infoSize == 12;
    Bytes out = {'B', 'M'};
    put32(out, 0);  // bfSize, set below
    put32(out, 0);
    put32(out, 0);  // bfOffBits, set below
    // The info header, as long as it says, zero past the fields written.
    const std::size_t info = out.size();
    put32(out, layout.infoSize);
    if (core) {
        put16(out, kWidth);
        put16(out, kHeight);
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(layout.bits));
    } else {
        put32(out, kWidth);
        put32(out, static_cast<std::uint32_t>(layout.topDown ? -kHeight : kHeight));
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(layout.bits));
        if (layout.infoSize > 16) {
            put32(out, layout.compression);
            put32(out, 0);  // biSizeImage, set below
            put32(out, 2835);
            put32(out, 2835);
            put32(out, layout.coloursUsed);
            put32(out, layout.coloursUsed);
        }
    }
    out.resize(info + layout.infoSize, 0);
    const bool masks = layout.compression == 3;
    if (masks && layout.infoSize >= 52) {
        for (int c = 0; c < 3; ++c) {
            set32(out, info + 40 + 4 * static_cast<std::size_t>(c),
                  layout.masks[static_cast<std::size_t>(c)]);
        }
    } else if (masks && truecolour) {
        for (const std::uint32_t m : layout.masks) {
            put32(out, m);
        }
    }
    if (layout.infoSize == 108 || layout.infoSize == 124) {
        set32(out, info + 56, 0x73524742);  // colour space "sRGB"
    }
    if (!truecolour) {
        const std::size_t entries =
            layout.coloursUsed != 0 ? layout.coloursUsed : 1u << layout.bits;
        for (std::size_t e = 0; e < entries; ++e) {
            const auto& entry =
                e < picture.table.size() ? picture.table[e] : std::array<std::uint8_t, 4>{};
            out.insert(out.end(), entry.begin(), entry.begin() + (core ? 3 : 4));
        }
    }
    const std::size_t pixels = out.size();
    set32(out, 10, static_cast<std::uint32_t>(pixels));
    if (layout.compression == 1 || layout.compression == 2) {
        int pendingRows = 0;
        for (int r = 0; r < kHeight; ++r) {
            rleRow(out, picture, pictureRow(layout, r), layout.compression == 2, layout.deltas,
                   pendingRows);
        }
        out.insert(out.end(), {0, 1});
    } else if (truecolour) {
        for (int r = 0; r < kHeight; ++r) {
            const int y = pictureRow(layout, r);
            for (int x = 0; x < kWidth; ++x) {
                const auto& e = picture.table[picture.at(x, y)];
                if (layout.bits == 24) {
                    out.insert(out.end(), {e[0], e[1], e[2]});
                    continue;
                }
                std::uint32_t v =
                    0xFF000000u & ~(layout.masks[0] | layout.masks[1] | layout.masks[2]);
                const std::uint8_t rgb[3] = {e[2], e[1], e[0]};
                for (int c = 0; c < 3; ++c) {
                    const std::uint32_t mask = layout.masks[static_cast<std::size_t>(c)];
                    int shift = 0;
                    while (((mask >> shift) & 1) == 0) {
                        ++shift;
                    }
                    v |= static_cast<std::uint32_t>(rgb[c]) << shift;
                }
                put32(out, v);
            }
        }
    } else {
        for (int r = 0; r < kHeight; ++r) {
            packRow(out, picture, pictureRow(layout, r), layout.bits);
        }
    }
    if (!layout.zeroSizes) {
        set32(out, 2, static_cast<std::uint32_t>(out.size()));
        if (!core && layout.infoSize > 16) {
            set32(out, info + 20, static_cast<std::uint32_t>(out.size() - pixels));
        }
    }
    return out;
}

Bytes expectedSheet(const Picture& picture, const Bytes& header) {
    Bytes sheet(header.begin(), header.begin() + 54);
    sheet.resize(126006, 0);
    for (std::size_t e = 0; e < picture.table.size(); ++e) {
        std::copy(picture.table[e].begin(), picture.table[e].end(), sheet.begin() + 54 + 4 * e);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            sheet[1078 + static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x] = picture.at(x, y);
        }
    }
    return sheet;
}

std::vector<LayoutCase> everyLayout() {
    const auto layout = [](std::string name, std::uint32_t infoSize, unsigned bits,
                           std::uint32_t compression) {
        Layout l;
        l.name = std::move(name);
        l.infoSize = infoSize;
        l.bits = bits;
        l.compression = compression;
        return l;
    };
    std::vector<LayoutCase> cases = {
        {layout("Os2Core8", 12, 8, 0), 256},
        {layout("Os2Core4", 12, 4, 0), 16},
        {layout("Os2Core1", 12, 1, 0), 2},
        {layout("Os2Short8", 16, 8, 0), 256},
        {layout("Os2Full8", 64, 8, 0), 256},
        {layout("Os2FullRle8", 64, 8, 1), 256},
        {layout("Info8", 40, 8, 0), 256},
        {layout("Info4", 40, 4, 0), 16},
        {layout("Info1", 40, 1, 0), 2},
        {layout("InfoRle8", 40, 8, 1), 256},
        {layout("InfoRle4", 40, 4, 2), 16},
        {layout("RgbMasks8", 52, 8, 0), 256},
        {layout("RgbaMasks8", 56, 8, 0), 256},
        {layout("V4Header8", 108, 8, 0), 256},
        {layout("V5Header8", 124, 8, 0), 256},
        {layout("V5Bitfields8", 124, 8, 3), 256},
        {layout("InfoBitfields4", 40, 4, 3), 16},
        {layout("Truecolour24", 40, 24, 0), 200},
        {layout("Truecolour32", 40, 32, 0), 200},
        {layout("Bitfields32", 40, 32, 3), 200},
        {layout("V5Bitfields32", 124, 32, 3), 200},
    };
    Layout used = layout("V5Rle8Used200", 124, 8, 1);
    used.coloursUsed = 200;
    cases.push_back({used, 200});
    Layout used4 = layout("InfoRle4Used5Deltas", 40, 4, 2);
    used4.coloursUsed = 5;
    used4.deltas = true;
    cases.push_back({used4, 5});
    Layout deltas = layout("InfoRle8Deltas", 40, 8, 1);
    deltas.deltas = true;
    cases.push_back({deltas, 256});
    Layout few = layout("Info8Used16", 40, 8, 0);
    few.coloursUsed = 16;
    cases.push_back({few, 16});
    Layout one = layout("Info8Used1", 40, 8, 0);
    one.coloursUsed = 1;
    cases.push_back({one, 1});
    Layout down = layout("Info8TopDown", 40, 8, 0);
    down.topDown = true;
    cases.push_back({down, 256});
    Layout down4 = layout("Info4TopDown", 40, 4, 0);
    down4.topDown = true;
    cases.push_back({down4, 16});
    Layout down24 = layout("Truecolour24TopDown", 40, 24, 0);
    down24.topDown = true;
    cases.push_back({down24, 200});
    Layout zero = layout("Info8ZeroSizes", 40, 8, 0);
    zero.zeroSizes = true;
    cases.push_back({zero, 256});
    Layout zeroRle = layout("V5Rle8ZeroSizes", 124, 8, 1);
    zeroRle.zeroSizes = true;
    cases.push_back({zeroRle, 256});
    Layout swapped = layout("V5Bitfields32Bgr", 124, 32, 3);
    swapped.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    cases.push_back({swapped, 200});
    return cases;
}

}  // namespace bmp_fixture
