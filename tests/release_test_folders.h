#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sheet_fixture.h"

// Work folders with "raw demo", "raw" and "release" below them, and the release files expected
// from them, computed here from the byte layout alone.
namespace release_fixture {

using fixture::Bytes;

inline constexpr std::size_t kTable = 54;
inline constexpr std::size_t kPaletteSize = 64;
using fixture::kPixels;
inline constexpr std::size_t kSheetSize = 126006;
inline constexpr std::size_t kPortraitSize = 2614;

inline std::size_t paletteAt(int p) {
    return kTable + kPaletteSize * static_cast<std::size_t>(p);
}

// A work folder; the release folder only when asked for.
class WorkFolder {
public:
    explicit WorkFolder(bool withRelease = true) {
        std::filesystem::create_directory(m_root.file("raw demo"));
        std::filesystem::create_directory(m_root.file("raw"));
        if (withRelease) {
            std::filesystem::create_directory(m_root.file("release"));
        }
    }
    const std::string& path() const { return m_root.path(); }
    std::string demoFolder() const { return m_root.file("raw demo/"); }
    std::string demo(const std::string& name) const { return m_root.file("raw demo/" + name); }
    std::string raw(const std::string& name) const { return m_root.file("raw/" + name); }
    std::string release(const std::string& name) const { return m_root.file("release/" + name); }
    std::vector<std::string> entries(const std::string& sub) const { return m_root.entries(sub); }

private:
    fixture::TempFolder m_root;
};

// A Sheet with every colour-table byte 0 (no palette in use) and varied pixels.
inline Bytes blankPaletteSheet() {
    Bytes bytes = fixture::makeSheet();
    std::fill(bytes.begin() + kTable, bytes.begin() + kPixels, std::uint8_t{0});
    return bytes;
}

// `sheet` with byte `b` (0-63) of palette p set to `value`.
inline Bytes withPaletteByte(Bytes sheet, int p, std::size_t b, std::uint8_t value) {
    sheet[paletteAt(p) + b] = value;
    return sheet;
}

// The S file for palette i: the demo sheet with palette 0 replaced by its palette i.
inline Bytes expectedSpriteFile(const Bytes& demo, int i) {
    Bytes out = demo;
    std::copy_n(demo.begin() + static_cast<std::ptrdiff_t>(paletteAt(i)), kPaletteSize,
                out.begin() + static_cast<std::ptrdiff_t>(paletteAt(0)));
    return out;
}

// The raw sheet byte shown at picture column x (0-31) of stored row y (0-47) of a portrait file:
// stored row 231 - x, column 80 + y of the raw sheet.
inline std::size_t rawPortraitByte(int y, int x) {
    return kPixels + 256 * static_cast<std::size_t>(231 - x) + 80 + static_cast<std::size_t>(y);
}

// The P file for palette i: the raw header with its size fields written whole, the raw colour
// table with palette 0 replaced by palette i, then the portrait upright.
inline Bytes expectedPortraitFile(const Bytes& raw, int i) {
    Bytes out(raw.begin(), raw.begin() + kPixels);
    out.resize(kPortraitSize);
    fixture::setLe32(out, 2, 2614);
    fixture::setLe32(out, 18, 32);
    fixture::setLe32(out, 22, 48);
    fixture::setLe32(out, 34, 1536);
    fixture::setLe32(out, 46, 0);
    fixture::setLe32(out, 50, 0);
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(paletteAt(i)), kPaletteSize,
                out.begin() + static_cast<std::ptrdiff_t>(paletteAt(0)));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            out[kPixels + 32 * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)] =
                raw[rawPortraitByte(y, x)];
        }
    }
    return out;
}

}  // namespace release_fixture
