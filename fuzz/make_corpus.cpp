// Writes the seed corpus of the fuzz targets into a folder: a good sheet, one file per field
// that the Sheet check refuses, the fields the check ignores but Qt's reader reads, and
// truncations. Every file starts from the program's own sample sheet.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "sheet/pixel_edits.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_layout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One seed file: its name without the .bmp ending and the change made to a fresh copy of the
// sample sheet.
struct Seed {
    std::string name;
    std::function<void(Bytes&)> change;
};

// Replaces any file of that name. The result is whether the stream is still good after the write,
// so a missing folder counts as a failed save rather than an error.
bool save(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    sheet::writeLe32(b.data() + at, v);
}

void set16(Bytes& b, std::size_t at, std::uint16_t v) {
    sheet::writeLe16(b.data() + at, v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_corpus FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const Bytes sample = sheet::makeSampleSheet();
    using namespace sheet;
    // The good_ seeds change only fields the check ignores, or move the band of rows, and stay
    // Sheets. Each bad_ seed changes one field the check reads; the top-down one stores -488 as
    // its 32-bit two's complement.
    const std::vector<Seed> seeds = {
        {"good_sample", [](Bytes&) {}},
        {"good_colours_used_zero", [](Bytes& b) { set32(b, kColoursUsedOffset, 0); }},
        {"good_colours_used_16", [](Bytes& b) { set32(b, kColoursUsedOffset, 16); }},
        {"good_colours_used_300", [](Bytes& b) { set32(b, kColoursUsedOffset, 300); }},
        {"good_planes_2", [](Bytes& b) { set16(b, kPlanesOffset, 2); }},
        {"good_file_size_field_wrong", [](Bytes& b) { set32(b, kFileSizeOffset, 7); }},
        {"good_image_size_set", [](Bytes& b) { set32(b, kImageSizeOffset, 124928); }},
        {"good_new_layout",
         [](Bytes& b) {
             // Scratch space for the band move, the same 8192 bytes the edits fuzzer passes.
             Bytes band(8192);
             moveBandToNewLayout(b.data(), band.data());
         }},
        {"bad_signature", [](Bytes& b) { b[kSignatureOffset] = 'M'; }},
        {"bad_pixel_offset", [](Bytes& b) { set32(b, kPixelDataOffsetField, 1079); }},
        {"bad_info_header", [](Bytes& b) { set32(b, kInfoHeaderSizeOffset, 124); }},
        {"bad_width", [](Bytes& b) { set32(b, kWidthOffset, 255); }},
        {"bad_height_top_down",
         [](Bytes& b) { set32(b, kHeightOffset, static_cast<std::uint32_t>(-488)); }},
        {"bad_height", [](Bytes& b) { set32(b, kHeightOffset, 489); }},
        {"bad_bits_per_pixel", [](Bytes& b) { set16(b, kBitsPerPixelOffset, 4); }},
        {"bad_compression", [](Bytes& b) { set32(b, kCompressionOffset, 1); }},
        {"bad_one_byte_longer", [](Bytes& b) { b.push_back(0); }},
    };
    int written = 0;
    for (const Seed& seed : seeds) {
        Bytes bytes = sample;
        seed.change(bytes);
        // A true result adds one, so written counts only the files actually saved.
        written += save(folder, seed.name + ".bmp", bytes);
    }
    // The lengths fall on each side of where the colour table starts at 54 and the pixels at 1078,
    // and also include the empty file and one byte short of a whole sheet.
    for (const std::size_t length : {0, 1, 2, 14, 53, 54, 1077, 1078, 1079, 60000, 126005}) {
        const Bytes cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length));
        written += save(folder, "truncated_" + std::to_string(length) + ".bmp", cut);
    }
    std::cout << written << " seed files written to " << folder << '\n';
    // Returns 0 even when some saves failed; the printed count shows how many files were written.
    return 0;
}
