#include "sheet/sample_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "sheet/palette_edits.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

constexpr int kSpritePaletteIndex = 0;
// The portrait is drawn on palette 1 as well, as a raw sheet holds it: the release export cuts it
// with each portrait palette in turn in place of palette 1.
constexpr int kPortraitPaletteIndex = 0;
constexpr int kFirstPortraitPalette = 8;
constexpr std::uint32_t kSampleResolution = 2835;

// The colour numbers the portrait is drawn with, which every portrait palette colours.
enum PortraitColour : int {
    kPupil,
    kBackdrop,
    kMouth,
    kHair,
    kHairLight,
    kClothes,
    kClothesShade,
    kClothesLight,
    // Skin in five shades, from the darkest at the edge of the face to the lightest in the middle.
    kSkinDarkest,
    kSkinLightest = kSkinDarkest + 4,
    kSkinHighlight,
    kCheek,
    kEyeWhite,
};
static_assert(kEyeWhite == kColoursPerPalette - 1, "the portrait uses every colour of a palette");

// One look of the portrait: the colours of its parts.
struct PortraitLook {
    Rgb backdrop;
    Rgb skin;
    Rgb hair;
    Rgb clothes;
    Rgb eyes;
    Rgb mouth;
};

// Eight looks, each told apart by its skin, hair, clothes and backdrop.
constexpr PortraitLook kPortraitLooks[] = {
    {{24, 32, 72}, {240, 200, 170}, {230, 200, 90}, {60, 90, 200}, {40, 90, 160}, {190, 80, 80}},
    {{20, 60, 60}, {200, 150, 110}, {100, 60, 30}, {190, 40, 40}, {70, 45, 20}, {160, 70, 60}},
    {{60, 30, 80}, {120, 80, 55}, {25, 20, 20}, {220, 170, 40}, {40, 25, 15}, {110, 50, 50}},
    {{60, 40, 25}, {210, 180, 130}, {170, 70, 30}, {50, 140, 60}, {60, 110, 50}, {170, 80, 70}},
    {{45, 45, 50},
     {250, 225, 215},
     {215, 215, 225},
     {120, 60, 160},
     {120, 120, 140},
     {200, 110, 120}},
    {{15, 40, 90}, {180, 130, 90}, {60, 40, 30}, {230, 120, 30}, {50, 80, 40}, {150, 60, 50}},
    {{70, 20, 20}, {110, 160, 80}, {30, 30, 25}, {110, 80, 50}, {180, 40, 30}, {70, 90, 50}},
    {{20, 60, 30}, {170, 200, 230}, {230, 120, 180}, {30, 150, 150}, {90, 40, 130}, {130, 90, 160}},
};
static_assert(std::size(kPortraitLooks) == kPaletteCount - kFirstPortraitPalette,
              "one look per portrait palette");

// `colour` with each channel times `factor`, kept within 0-255.
Rgb scaled(Rgb colour, double factor) {
    auto channel = [factor](std::uint8_t c) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(std::lround(c * factor)), 0, 255));
    };
    return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

// The colour a part of `weight` (0-1) of the way from `from` to `to`.
Rgb mixed(Rgb from, Rgb to, double weight) {
    auto channel = [weight](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * weight));
    };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

// Portrait palette `p` (8-15): the look's colours at the colour numbers the portrait uses.
void fillPortraitPalette(std::uint8_t* bytes, int p, const PortraitLook& look) {
    const auto set = [&](int colour, Rgb rgb) {
        setEntryColourInBytes(bytes, p * kColoursPerPalette + colour, rgb);
    };
    set(kPupil, scaled(look.eyes, 0.6));
    set(kBackdrop, look.backdrop);
    set(kMouth, look.mouth);
    set(kHair, look.hair);
    set(kHairLight, scaled(look.hair, 1.25));
    set(kClothes, look.clothes);
    set(kClothesShade, scaled(look.clothes, 0.7));
    set(kClothesLight, scaled(look.clothes, 1.2));
    for (int shade = kSkinDarkest; shade <= kSkinLightest; ++shade) {
        const double light =
            static_cast<double>(shade - kSkinDarkest) / (kSkinLightest - kSkinDarkest);
        set(shade, scaled(look.skin, 0.6 + 0.4 * light));
    }
    set(kSkinHighlight, scaled(look.skin, 1.08));
    set(kCheek, mixed(look.skin, look.mouth, 0.35));
    set(kEyeWhite, mixed(Rgb{245, 245, 240}, look.eyes, 0.08));
}

// A colour of hue `hue` (degrees), saturation and value in 0-1.
Rgb hsv(double hue, double saturation, double value) {
    const double c = value * saturation;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const double m = value - c;
    auto byte = [](double v) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255));
    };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

// Palettes 1-8, the sprites' costumes, are ramps: colour 0 a dark backdrop, colours 1-15 from
// dark to light in the palette's hue. Palettes 9-16 are the portrait's eight looks.
void fillPalettes(std::uint8_t* bytes) {
    for (int p = 0; p < kFirstPortraitPalette; ++p) {
        const double hue = (p % 8) * 45.0 + (p >= 8 ? 20.0 : 0.0);
        const double saturation = p >= 8 ? 0.55 : 0.8;
        const Rgb backdrop{static_cast<std::uint8_t>(16 + p * 2), 16,
                           static_cast<std::uint8_t>(24 + p)};
        setEntryColourInBytes(bytes, p * kColoursPerPalette, backdrop);
        for (int m = 1; m < kColoursPerPalette; ++m) {
            const double value = 0.2 + 0.8 * m / 15.0;
            const double fade = m > 11 ? (m - 11) * 0.18 : 0.0;
            setEntryColourInBytes(bytes, p * kColoursPerPalette + m,
                                  hsv(hue, saturation - fade, value));
        }
    }
    for (int p = kFirstPortraitPalette; p < kPaletteCount; ++p) {
        fillPortraitPalette(bytes, p, kPortraitLooks[p - kFirstPortraitPalette]);
    }
}

// Sets the pixel at picture position (x, y), counted from the top-left corner.
void plot(std::uint8_t* bytes, int x, int y, int paletteIndex, int colour) {
    if (x < 0 || x >= kSheetWidth || y < 0 || y >= kSheetHeight) {
        return;
    }
    const int row = kSheetHeight - 1 - y;
    bytes[pixelOffset(x, row)] = static_cast<std::uint8_t>(paletteIndex << 4 | (colour & 0x0F));
}

bool insidePortraitBlock(int x, int y) {
    const int row = kSheetHeight - 1 - y;
    const bool inColumns =
        x >= kPortraitBlockFirstColumn && x < kPortraitBlockFirstColumn + kPortraitBlockWidth;
    const bool inOld = row >= kOldBandFirstRow && row < kOldBandFirstRow + kBandRows;
    const bool inNew = row >= kNewBandFirstRow && row < kNewBandFirstRow + kBandRows;
    return inColumns && (inOld || inNew);
}

// A shaded ball: lighter towards a highlight at its upper left.
void ball(std::uint8_t* bytes, int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > radius * radius || insidePortraitBlock(x, y)) {
                continue;
            }
            const double hx = x - (cx - radius / 3.0), hy = y - (cy - radius / 3.0);
            const double d = std::sqrt(hx * hx + hy * hy) / (radius * 1.4);
            plot(bytes, x, y, kSpritePaletteIndex,
                 15 - std::clamp(static_cast<int>(d * 14), 0, 14));
        }
    }
}

// A diamond whose rings step through the palette's colours.
void diamond(std::uint8_t* bytes, int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int d = std::abs(x - cx) + std::abs(y - cy);
            if (d <= radius && !insidePortraitBlock(x, y)) {
                plot(bytes, x, y, kSpritePaletteIndex, 1 + (d * 14 / std::max(radius, 1)) % 15);
            }
        }
    }
}

// A small standing figure: head, body, arms and legs, 16 x 24.
void figure(std::uint8_t* bytes, int left, int top, int pose) {
    auto fill = [&](int x0, int y0, int w, int h, int colour) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                if (!insidePortraitBlock(left + x, top + y)) {
                    plot(bytes, left + x, top + y, kSpritePaletteIndex, colour);
                }
            }
        }
    };
    fill(5, 0, 6, 6, 13);  // head
    fill(6, 2, 1, 1, 2);   // eyes
    fill(9, 2, 1, 1, 2);
    fill(4, 6, 8, 9, 9);          // body
    fill(4, 14, 8, 1, 4);         // belt
    fill(2 - pose, 7, 2, 7, 11);  // arms
    fill(12 + pose, 7, 2, 7, 11);
    fill(4 + pose, 15, 3, 8, 6);  // legs
    fill(9 - pose, 15, 3, 8, 6);
    fill(3 + pose, 23, 4, 1, 3);  // feet
    fill(9 - pose, 23, 4, 1, 3);
}

// An upright 32 x 48 face, stored turned a quarter turn in the old-layout portrait block so
// that the release export's portrait cut stands it upright again.
void portrait(std::uint8_t* bytes) {
    for (int py = 0; py < kPortraitBlockWidth; ++py) {
        for (int px = 0; px < kPortraitBlockHeight; ++px) {
            int colour = kBackdrop;
            const double fx = (px - 15.5) / 11.0, fy = (py - 24.0) / 15.0;
            const double head = fx * fx + fy * fy;
            if (py > 40 && std::abs(px - 15.5) < 14) {
                colour = kClothes;  // shoulders
            }
            if (head <= 1.0) {
                colour = kSkinLightest - static_cast<int>(head * 4);  // shaded to the edge
            }
            if (head <= 1.15 && py < 16) {
                colour = kHair;
            }
            const bool eye =
                (std::abs(px - 11) <= 1 || std::abs(px - 20) <= 1) && py >= 21 && py <= 23;
            if (eye) {
                const bool pupil = py == 22 && (px == 11 || px == 20);
                colour = pupil ? kPupil : kEyeWhite;
            }
            if (std::abs(px - 15.5) < 5 && py == 32) {
                colour = kMouth;
            }
            if (std::abs(px - 15.5) < 1 && (py == 26 || py == 27)) {
                colour = kSkinDarkest;  // nose
            }
            const int row = kOldBandFirstRow + kBandRows - 1 - px;
            const int column = kPortraitBlockFirstColumn + kPortraitBlockWidth - 1 - py;
            bytes[pixelOffset(column, row)] =
                static_cast<std::uint8_t>(kPortraitPaletteIndex << 4 | colour);
        }
    }
}

}  // namespace

void writeSheetHeader(std::uint8_t* bytes) {
    BitmapHeaderFields header;
    header.resolution = kSampleResolution;
    header.coloursUsed = kEntryCount;
    writeBitmapHeader(bytes, header);
}

std::vector<std::uint8_t> makeSampleSheet() {
    std::vector<std::uint8_t> bytes(kSheetFileSize, 0);
    writeSheetHeader(bytes.data());
    fillPalettes(bytes.data());
    // Sprite area above the old portrait band: picture rows 0-255.
    for (int i = 0; i < 8; ++i) {
        figure(bytes.data(), 8 + i * 30, 8, i % 2);
    }
    for (int i = 0; i < 4; ++i) {
        ball(bytes.data(), 24 + i * 64, 70, 14 + i * 2);
        diamond(bytes.data(), 24 + i * 64, 120, 12 + i * 3);
    }
    for (int i = 0; i < 8; ++i) {
        figure(bytes.data(), 8 + i * 30, 160, (i + 1) % 2);
        figure(bytes.data(), 8 + i * 30, 200, i % 2);
    }
    // Between the two bands: picture rows 288-455.
    for (int i = 0; i < 3; ++i) {
        ball(bytes.data(), 40 + i * 88, 320, 24);
        diamond(bytes.data(), 40 + i * 88, 380, 22);
        figure(bytes.data(), 32 + i * 88, 420, i % 2);
    }
    portrait(bytes.data());
    return bytes;
}

}  // namespace sheet
