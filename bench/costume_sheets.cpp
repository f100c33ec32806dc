#include "bench/costume_sheets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sheet/colour_space.h"
#include "sheet/palette_variants.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_layout.h"
#include "sheet/spread/spread.h"
#include "sheet/spread/spread_random.h"

namespace bench {

namespace {

constexpr std::uint64_t kSetSeed = 20240611;
constexpr double kBaselineTurn = 45.0;

struct Material {
    int first;
    int count;
    double share;  // of the drawn pixels
};

// Outline, skin, hair, cloth, cloth, metal.
constexpr std::array<Material, 6> kMaterials = {
    {{1, 1, 0.10}, {2, 3, 0.16}, {5, 3, 0.12}, {8, 3, 0.26}, {11, 3, 0.22}, {14, 2, 0.14}}};

void setColour(std::vector<std::uint8_t>& sheet, int palette, int colour, sheet::Rgb rgb) {
    std::uint8_t* entry = sheet.data() + sheet::entryOffset(palette * 16 + colour);
    entry[sheet::kBlueByte] = rgb.blue;
    entry[sheet::kGreenByte] = rgb.green;
    entry[sheet::kRedByte] = rgb.red;
}

// A ramp of `count` shades around lightness `middle`, darkest first, its hue sliding a little
// towards the light as painters shade.
void drawRamp(std::vector<std::uint8_t>& sheet, const Material& m, double middle, double chroma,
              double hue, double step) {
    for (int i = 0; i < m.count; ++i) {
        const double t = static_cast<double>(i) - 0.5 * static_cast<double>(m.count - 1);
        const sheet::Oklch lch{std::clamp(middle + t * step, 0.05, 0.97),
                               chroma * (1.0 - 0.15 * std::fabs(t)), hue + 6.0 * t};
        setColour(sheet, 0, m.first + i, sheet::rgbOf(lch));
    }
}

}  // namespace

std::vector<std::uint8_t> costumeSheet(int index) {
    std::vector<std::uint8_t> sheet = sheet::makeSampleSheet();
    sheet::SpreadRandom random(kSetSeed + static_cast<std::uint64_t>(index) * 7919);
    setColour(sheet, 0, 0, {255, 0, 255});
    setColour(sheet, 0, 1,
              sheet::rgbOf(sheet::Oklch{random.uniform(0.12, 0.22), 0.02, random.uniform(0, 360)}));
    // Skin: warm hues; hair and cloth anywhere; metal a cool grey.
    drawRamp(sheet, kMaterials[1], random.uniform(0.6, 0.85), random.uniform(0.04, 0.09),
             random.uniform(40, 75), 0.08);
    drawRamp(sheet, kMaterials[2], random.uniform(0.3, 0.8), random.uniform(0.03, 0.14),
             random.uniform(0, 360), 0.09);
    drawRamp(sheet, kMaterials[3], random.uniform(0.35, 0.75), random.uniform(0.05, 0.17),
             random.uniform(0, 360), 0.1);
    drawRamp(sheet, kMaterials[4], random.uniform(0.35, 0.75), random.uniform(0.02, 0.15),
             random.uniform(0, 360), 0.1);
    drawRamp(sheet, kMaterials[5], random.uniform(0.55, 0.8), random.uniform(0.01, 0.04),
             random.uniform(200, 260), 0.15);
    for (int p = 1; p < 8; ++p) {
        std::copy_n(sheet.begin() + static_cast<std::ptrdiff_t>(sheet::paletteOffset(0)),
                    sheet::kPaletteBytes,
                    sheet.begin() + static_cast<std::ptrdiff_t>(sheet::paletteOffset(p)));
    }
    // The sprite area below the portrait band: background around the figure, the materials in
    // their shares, shades of a ramp split by a random balance.
    const std::size_t first = sheet::rowOffset(sheet::kOldBandFirstRow + sheet::kBandRows);
    const std::size_t end = sheet::kSheetFileSize;
    std::fill(sheet.begin() + static_cast<std::ptrdiff_t>(sheet::kPixelDataOffset), sheet.end(),
              std::uint8_t{0});
    std::size_t at = first;
    const std::size_t drawn = (end - first) / 2;
    for (const Material& m : kMaterials) {
        std::vector<double> split(static_cast<std::size_t>(m.count));
        double sum = 0;
        for (double& s : split) {
            s = random.uniform(0.5, 1.5);
            sum += s;
        }
        for (int i = 0; i < m.count; ++i) {
            const auto n = static_cast<std::size_t>(static_cast<double>(drawn) * m.share *
                                                    split[static_cast<std::size_t>(i)] / sum);
            std::fill_n(sheet.begin() + static_cast<std::ptrdiff_t>(at), n,
                        static_cast<std::uint8_t>(m.first + i));
            at += n;
        }
    }
    return sheet;
}

std::vector<std::uint8_t> turnedBaseline(const std::vector<std::uint8_t>& sheet) {
    std::vector<std::uint8_t> turned = sheet;
    for (int k = 1; k < 8; ++k) {
        for (int c = 1; c < 16; ++c) {
            const std::uint8_t* entry = sheet.data() + sheet::entryOffset(c);
            const sheet::Rgb rgb{entry[sheet::kRedByte], entry[sheet::kGreenByte],
                                 entry[sheet::kBlueByte]};
            setColour(turned, k, c,
                      sheet::shiftedColour(rgb, {kBaselineTurn * static_cast<double>(k), 1, 0}));
        }
    }
    return turned;
}

double smallestDistance(const std::vector<std::uint8_t>& sheet) {
    const sheet::SpreadFigures figures = sheet::spreadFigures(sheet.data(), sheet::SpreadRequest{});
    double smallest = figures[0].distance;
    for (const sheet::ClosestPair& pair : figures) {
        smallest = std::min(smallest, pair.distance);
    }
    return smallest;
}

}  // namespace bench
