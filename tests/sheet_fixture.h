#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Sheets, files and folders made in code for the test suites.
namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// The message of the SheetError that `step` throws, or "no error".
std::string messageOf(const std::function<void()>& step);

// `path` as the program shows it to a person on this platform, worked out here on its own: on
// Windows with every '/' a backslash, elsewhere exactly as given.
std::string shownPath(std::string path);
// `text` as it stands between the quotes of a JSON string: each backslash and quote escaped.
std::string jsonEscaped(const std::string& text);

// A fresh folder under the system's temporary folder (or under `parent`), removed with
// everything in it at the end. On Windows its path has backslashes, as the system writes paths.
class TempFolder {
public:
    explicit TempFolder(const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The file or folder `name` (which may have folders of its own, written with '/') in the
    // folder, in the form shownPath() gives.
    std::string file(const std::string& name) const { return shownPath(m_path + "/" + name); }
    // Writes `bytes` to `name` in the folder and returns the file's path.
    std::string write(const std::string& name, const Bytes& bytes) const;
    // Names of the entries in the folder (or in `sub` below it), sorted.
    std::vector<std::string> entries(const std::string& sub = "") const;

private:
    std::string m_path;
};

// A valid Sheet: standard header, entry e holds bytes (e, 7e, 13e, e ^ 0x5A) mod 256, and pixel
// byte at offset i holds (i * 31 + i / 256) mod 256, so every palette and colour occurs.
Bytes makeSheet();

// A valid Sheet whose pixel bytes are all `pixel`.
Bytes makeUniformSheet(std::uint8_t pixel);

// The expected bytes of the edits, for the core's suites and the window's alike, computed with
// the layout's numbers written out and never with the code's constants: the colour table at
// byte 54, four bytes an entry (blue, green, red, reserved), sixteen entries a palette; the
// pixel bytes from byte 1078, 256 a stored row, the picture's bottom row first.

// Where a Sheet's pixel bytes start: after the 54-byte header and the 1024-byte colour table.
inline constexpr std::size_t kPixels = 1078;

// Where colour-table entry `entry` starts in a Sheet's bytes.
std::size_t entryAt(int entry);
// Where entry m of palette index `palette` starts.
std::size_t entryAt(int palette, int m);
// Sets entry m of palette index `palette` to the colour red, green, blue (stored blue first); its
// reserved byte stays.
void setEntryColour(Bytes& bytes, int palette, int m, int red, int green, int blue);
// Where the pixel byte of stored row `row` and column `column` lies.
std::size_t pixelOffset(int row, int column);
// The bytes of `text` as a file holds them.
Bytes textBytes(const std::string& text);
// `bytes` with every pixel on palette index `sprite` (0-15), its colour within the palette kept,
// except the portrait block (columns 80-127 of the 32 stored rows from `blockRow`: 0 in the new
// layout, 200 in the old) on palette index `portrait`.
Bytes withPalettesOn(Bytes bytes, int sprite, int portrait, int blockRow);
// `bytes` with palette index `to` holding all four bytes of each entry of palette index `from`.
Bytes withPaletteCopied(Bytes bytes, int from, int to);
// `bytes` with palette indexes `a` and `b` exchanged, all four bytes of each entry.
Bytes withPalettesSwapped(Bytes bytes, int a, int b);
// `bytes` with the portrait band moved from stored rows 200-231 to rows 0-31 and rows 0-199 to
// 32-231 (`toNew`), or back; the rows from 232 stay.
Bytes withBandMoved(const Bytes& bytes, bool toNew);

// Pixels per colour-table entry counted one pixel at a time with the layout's numbers written
// out: over the whole sheet, and within the portrait block (columns 80-127) of the old layout
// (stored rows 200-231) and of the new one (stored rows 0-31).
struct PlainCounts {
    std::array<std::uint32_t, 256> sheet{}, oldBlock{}, newBlock{};
};
PlainCounts plainEntryCounts(const Bytes& bytes);

// A uniform sheet of pixel 0x25 whose old-layout portrait block is on pixel 0xA1.
Bytes makeSheetWithOldBlock();

// A header's little-endian fields, set in place.
void setLe32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void setLe16(Bytes& bytes, std::size_t offset, std::uint16_t value);

#ifdef _WIN32
// `path` in the \\?\ form that reaches past MAX_PATH.
std::wstring longForm(const std::string& path);
#endif
// Makes the folder `path` (its parent must exist), past MAX_PATH on Windows too.
void makeFolder(const std::string& path);

void writeBytes(const std::string& path, const Bytes& bytes);
Bytes readBytes(const std::string& path);
bool fileExists(const std::string& path);
// The current folder, with forward slashes.
std::string currentFolder();
// `path`, on the current drive, rooted at '/': on Windows without its drive letter. Under Wine
// such a path is a host path, which names the same file when the drive is Z:, the host's root.
std::string rootedPath(const std::string& path);
// The number that tells the file apart on its disk (the inode on POSIX systems, the file index
// on Windows): it changes whenever the file is replaced.
unsigned long long fileIdOf(const std::string& path);

// Names a parameterised test after its case's `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

// The offsets at which two byte strings of the same length differ.
std::vector<std::size_t> differingOffsets(const Bytes& a, const Bytes& b);

}  // namespace fixture
