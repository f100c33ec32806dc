/*
 * Works out, apart from the spread code, what the spread tests measure: a pixel-weighted colour
 * distance between palettes under four simulated visions, a baseline made by turning the base
 * palette's colours, and five hand-built character sheets. Colours are read from palette entries,
 * passed through one of the machado matrices and converted to OKLab by the oracle;
 * smallestDistance takes the minimum of the weighted mean distance over every listed pair of
 * palettes and every matrix. The hand sheets start from pixel byte 0x30, which is not below 16, so
 * only the drawn pixels are ever weighed.
 */
#include "tests/spread_fixture.h"

#include <algorithm>
#include <cmath>

#include "sheet/palette_variants.h"
#include "tests/machado_table.h"

namespace spread_fixture {

namespace {

// Identity comes first for normal vision, then the three colour-blind matrices; smallestDistance
// walks all four.
const machado::Matrix* const kMatrices[] = {&machado::kIdentity, &machado::kProtanopia,
                                            &machado::kDeuteranopia, &machado::kTritanopia};

// Plain Euclidean distance in Lab: (0.5, 0, 0) and (0.6, 0, 0) are 0.1 apart.
double distance(const Lab& x, const Lab& y) {
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

// One run of pixels: the pixel byte (the colour number) and how many pixels carry it.
struct Drawn {
    int colour;
    int pixels;
};

// A character: its sixteen colours (red, green, blue) and how many pixels of each.
Bytes drawCharacter(const std::array<std::array<int, 3>, 16>& colours,
                    const std::vector<Drawn>& pixels) {
    // Undrawn pixels keep byte 0x30, which is 16 or more, so smallestDistance never weighs them.
    Bytes sheet = fixture::makeUniformSheet(0x30);
    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < 16; ++c) {
            const auto& rgb = colours[static_cast<std::size_t>(c)];
            // Palette indices 0-7 all get the character's colours, so palettes 2-8 start as copies
            // of 1; indices 8-15 get filler (40 + p, 50, 60 + c) that differs for every palette
            // and colour.
            fixture::setEntryColour(sheet, p, c, p < 8 ? rgb[0] : 40 + p, p < 8 ? rgb[1] : 50,
                                    p < 8 ? rgb[2] : 60 + c);
        }
    }
    // Drawn as columns of the sprite area, from stored row 260 up, left to right.
    int placed = 0;
    // Pixels fill columns of 200 rows from stored row 260: the 451st pixel (placed 450) lands on
    // row 310, column 2. The knight's 10900 pixels take columns 0-54.
    for (const Drawn& d : pixels) {
        for (int n = 0; n < d.pixels; ++n, ++placed) {
            sheet[fixture::pixelOffset(260 + placed % 200, placed / 200)] =
                static_cast<std::uint8_t>(d.colour);
        }
    }
    return sheet;
}

}  // namespace

// Entries store blue, green, red in that order; the result is reordered to red, green, blue.
std::array<int, 3> colourAt(const Bytes& sheet, int p, int c) {
    const std::size_t at = fixture::entryAt(p, c);
    return {sheet[at + 2], sheet[at + 1], sheet[at]};
}

double smallestDistance(const Bytes& sheet, const std::vector<int>& palettes, bool portrait) {
    // weights[b] counts the pixels whose byte is b; bytes 16 and up are not colours and are
    // skipped.
    std::array<double, 16> weights{};
    for (int row = 0; row < 488; ++row) {
        for (int column = 0; column < 256; ++column) {
            // The portrait block is rows 200-231 and columns 80-127, 32 by 48 pixels.
            const bool inBlock = row >= 200 && row < 232 && column >= 80 && column < 128;
            const std::uint8_t byte = sheet[fixture::pixelOffset(row, column)];
            if (byte < 16 && (!portrait || inBlock)) {
                weights[byte] += 1;
            }
        }
    }
    // Colour 0 is left out of the total as it is of the sums below, so it never counts in the
    // mean.
    double total = 0;
    for (int c = 1; c < 16; ++c) {
        total += weights[static_cast<std::size_t>(c)];
    }
    // With fewer than two palettes there is no pair and the start value 1e9 is returned.
    double smallest = 1e9;
    for (const machado::Matrix* m : kMatrices) {
        // seen gives the Lab colour of entry (p, c) as the current matrix's vision shows it.
        const auto seen = [&](int p, int c) {
            const auto rgb = colourAt(sheet, p, c);
            const auto lin = machado::simulated(*m, rgb[0], rgb[1], rgb[2]);
            return labOf(lin[0], lin[1], lin[2]);
        };
        for (std::size_t i = 0; i < palettes.size(); ++i) {
            for (std::size_t j = i + 1; j < palettes.size(); ++j) {
                double sum = 0;
                for (int c = 1; c < 16; ++c) {
                    sum += weights[static_cast<std::size_t>(c)] *
                           distance(seen(palettes[i], c), seen(palettes[j], c));
                }
                // The sum over colours 1-15 divided by their pixel total is the pixel-weighted
                // mean distance of this pair under this vision.
                smallest = std::min(smallest, sum / total);
            }
        }
    }
    return smallest;
}

// Overwrites colours 1-15 of palette indices 1-7 with the base's colours shifted by 45 * k as
// first argument: 45 for index 1, up to 315 for index 7. Colour 0, palettes 9-16 and the pixels
// stay as they were.
Bytes turnedBaseline(const Bytes& sheet) {
    Bytes turned = sheet;
    for (int k = 1; k < 8; ++k) {
        for (int c = 1; c < 16; ++c) {
            const auto rgb = colourAt(sheet, 0, c);
            const sheet::Rgb moved = sheet::shiftedColour(
                {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                 static_cast<std::uint8_t>(rgb[2])},
                {45.0 * k, 1, 0});
            fixture::setEntryColour(turned, k, c, moved.red, moved.green, moved.blue);
        }
    }
    return turned;
}

// The tests pick sheets by position: [0] knight, [1] mage, [2] rogue; the goals test uses all
// five. Colour 0 is never drawn, so its entry carries no weight.
std::vector<HandSheet> handDrawnSheets() {
    return {
        {"Knight", drawCharacter({{{255, 0, 255},
                                   {20, 18, 28},
                                   {250, 214, 180},
                                   {226, 170, 130},
                                   {180, 120, 90},
                                   {200, 204, 214},
                                   {150, 156, 170},
                                   {96, 100, 116},
                                   {60, 64, 78},
                                   {180, 30, 40},
                                   {130, 20, 30},
                                   {84, 12, 22},
                                   {230, 190, 60},
                                   {170, 130, 30},
                                   {90, 60, 30},
                                   {60, 40, 20}}},
                                 {{1, 900},
                                  {2, 700},
                                  {3, 500},
                                  {4, 300},
                                  {5, 1400},
                                  {6, 1800},
                                  {7, 1200},
                                  {8, 600},
                                  {9, 1000},
                                  {10, 800},
                                  {11, 400},
                                  {12, 300},
                                  {13, 200},
                                  {14, 500},
                                  {15, 300}})},
        {"Mage", drawCharacter({{{0, 0, 0},
                                 {30, 20, 40},
                                 {240, 200, 170},
                                 {210, 160, 130},
                                 {120, 60, 170},
                                 {90, 40, 140},
                                 {60, 20, 100},
                                 {40, 10, 70},
                                 {240, 240, 250},
                                 {200, 200, 215},
                                 {220, 180, 40},
                                 {160, 120, 20},
                                 {120, 80, 40},
                                 {90, 60, 30},
                                 {60, 200, 220},
                                 {30, 140, 170}}},
                               {{1, 800},
                                {2, 600},
                                {3, 400},
                                {4, 2400},
                                {5, 2000},
                                {6, 1200},
                                {7, 600},
                                {8, 700},
                                {9, 500},
                                {10, 300},
                                {11, 200},
                                {12, 600},
                                {13, 400},
                                {14, 250},
                                {15, 150}})},
        {"Rogue", drawCharacter({{{255, 0, 255},
                                  {16, 16, 16},
                                  {200, 150, 110},
                                  {160, 110, 80},
                                  {120, 80, 55},
                                  {40, 50, 40},
                                  {60, 75, 60},
                                  {85, 100, 80},
                                  {110, 70, 40},
                                  {85, 55, 30},
                                  {60, 40, 20},
                                  {140, 140, 150},
                                  {100, 100, 110},
                                  {150, 40, 30},
                                  {110, 30, 20},
                                  {230, 230, 230}}},
                                {{1, 1100},
                                 {2, 500},
                                 {3, 400},
                                 {4, 200},
                                 {5, 1500},
                                 {6, 1700},
                                 {7, 900},
                                 {8, 1100},
                                 {9, 800},
                                 {10, 500},
                                 {11, 300},
                                 {12, 300},
                                 {13, 400},
                                 {14, 300},
                                 {15, 100}})},
        {"Villager", drawCharacter({{{255, 0, 255},
                                     {40, 30, 20},
                                     {255, 224, 196},
                                     {234, 190, 160},
                                     {200, 150, 120},
                                     {140, 90, 50},
                                     {110, 70, 35},
                                     {80, 50, 25},
                                     {90, 140, 200},
                                     {60, 110, 170},
                                     {40, 80, 130},
                                     {220, 220, 190},
                                     {190, 190, 160},
                                     {120, 160, 80},
                                     {90, 130, 60},
                                     {60, 100, 40}}},
                                   {{1, 700},
                                    {2, 800},
                                    {3, 600},
                                    {4, 400},
                                    {5, 900},
                                    {6, 700},
                                    {7, 400},
                                    {8, 1600},
                                    {9, 1300},
                                    {10, 800},
                                    {11, 900},
                                    {12, 600},
                                    {13, 700},
                                    {14, 500},
                                    {15, 300}})},
        {"Slime", drawCharacter({{{0, 0, 0},
                                  {10, 40, 20},
                                  {120, 230, 120},
                                  {90, 200, 95},
                                  {60, 170, 70},
                                  {40, 140, 50},
                                  {25, 110, 35},
                                  {15, 80, 25},
                                  {240, 255, 240},
                                  {200, 240, 200},
                                  {20, 20, 20},
                                  {255, 255, 255},
                                  {230, 80, 90},
                                  {180, 50, 60},
                                  {100, 100, 100},
                                  {70, 70, 70}}},
                                {{1, 900},
                                 {2, 1500},
                                 {3, 1800},
                                 {4, 2000},
                                 {5, 1600},
                                 {6, 1200},
                                 {7, 800},
                                 {8, 300},
                                 {9, 400},
                                 {10, 200},
                                 {11, 150},
                                 {12, 250},
                                 {13, 150},
                                 {14, 200},
                                 {15, 100}})},
    };
}

}  // namespace spread_fixture
