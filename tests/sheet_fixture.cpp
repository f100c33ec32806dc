/*
 * Builds the byte images, files and temporary folders that the test suites check the program
 * against. A Sheet is made in memory by header(), which writes a 256-by-488, 8-bit bitmap header
 * and a patterned colour table; makeSheet or makeUniformSheet then fills the pixels, and the with*
 * helpers take the bytes by value and return a changed copy. Offsets come from the layout's
 * literal numbers, not from the program's constants. Paths pass between helpers as UTF-8 strings
 * and become path objects through pathOf; TempFolder owns one folder and removes it, with anything
 * locked inside, when it is destroyed.
 */
#include "tests/sheet_fixture.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "sheet/sheet_error.h"

namespace fixture {

// Runs `step` and returns the message of a SheetError it throws; any other exception passes
// through to the test.
std::string messageOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const sheet::SheetError& e) {
        return e.what();
    }
    return "no error";
}

namespace fs = std::filesystem;

namespace {

// The suites' paths are UTF-8, as the program's are; a path object takes them as such on
// every platform (on Windows a plain string would be read in the local code page).
fs::path pathOf(const std::string& utf8) {
    // Copies the bytes into a u8string so that the path object decodes them as UTF-8.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reverse of pathOf: the path's UTF-8 bytes as a plain string.
std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

TempFolder::TempFolder(const std::string& parent) {
    // An empty `parent` means the system's temporary folder.
    const fs::path base = parent.empty() ? fs::temp_directory_path() : pathOf(parent);
#ifdef _WIN32
    // No mkdtemp here: a name made of the process and a counter, taken if it is still free.
    static unsigned serial = 0;
    std::random_device random;
    // Up to 100 candidates; create_directory returns false when the name already exists, and the
    // loop tries the next name.
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const fs::path candidate =
            base / ("sheetpal-test-" + std::to_string(random()) + "-" + std::to_string(serial++));
        // With backslashes, as the system writes paths and as the program shows them.
        if (fs::create_directory(candidate)) {
            const std::u8string generic = candidate.generic_u8string();
            // The generic form has forward slashes; shownPath turns them into backslashes.
            m_path = shownPath(std::string(generic.begin(), generic.end()));
        }
    }
    if (m_path.empty()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
#else
    // mkdtemp replaces the six X's in place, so the string must be writable.
    std::string pattern = (base / "sheetpal-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
#endif
}

TempFolder::~TempFolder() {
    // Each error is caught here so the destructor never throws, even when a test has already
    // removed the folder.
    std::error_code ignored;
#ifdef _WIN32
    // In the long form, so that folders past MAX_PATH go too.
    const fs::path root(longForm(m_path));
#else
    const fs::path root = pathOf(m_path);
#endif
    // Give back write access to anything a test locked, so that removal succeeds.
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Symlinks are skipped so that the permissions of a target outside the folder stay
        // untouched; a locked folder's own entries can be removed only once it is writable again.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // The iterator does not visit the root, so its permissions are restored separately.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

// Returns the path in shownPath form, the same form `file` gives.
std::string TempFolder::write(const std::string& name, const Bytes& bytes) const {
    const std::string path = file(name);
    writeBytes(path, bytes);
    return path;
}

std::vector<std::string> TempFolder::entries(const std::string& sub) const {
    std::vector<std::string> names;
    // Throws if the folder does not exist, because no error code is passed.
    for (const auto& entry : fs::directory_iterator(pathOf(sub.empty() ? m_path : file(sub)))) {
        names.push_back(utf8Of(entry.path().filename()));
    }
    // Sorted so that the result does not depend on the order in which the file system lists
    // entries.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

Bytes header() {
    // 126006 = 1078 header and table bytes + 256 × 488 pixel bytes; every pixel starts at zero.
    Bytes bytes(126006, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // BMP header fields: file size at 2, pixel data offset at 10, info header size 40 at 14, width
    // at 18, positive height (bottom row stored first) at 22, one plane at 26, 8 bits a pixel at
    // 28, and 256 colours used and important at 46 and 50.
    setLe32(bytes, 2, 126006);
    setLe32(bytes, 10, 1078);
    setLe32(bytes, 14, 40);
    setLe32(bytes, 18, 256);
    setLe32(bytes, 22, 488);
    setLe16(bytes, 26, 1);
    setLe16(bytes, 28, 8);
    setLe32(bytes, 46, 256);
    setLe32(bytes, 50, 256);
    for (int e = 0; e < 256; ++e) {
        const std::size_t at = entryAt(e);
        bytes[at] = static_cast<std::uint8_t>(e);
        bytes[at + 1] = static_cast<std::uint8_t>(e * 7);
        bytes[at + 2] = static_cast<std::uint8_t>(e * 13);
        bytes[at + 3] = static_cast<std::uint8_t>(e ^ 0x5A);
    }
    return bytes;
}

}  // namespace

Bytes makeSheet() {
    Bytes bytes = header();
    // Example: at i = 1078 the value is 1078 × 31 + 4 = 33422, stored as 33422 mod 256 = 142.
    for (std::size_t i = 1078; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
    }
    return bytes;
}

Bytes makeUniformSheet(std::uint8_t pixel) {
    Bytes bytes = header();
    std::fill(bytes.begin() + 1078, bytes.end(), pixel);
    return bytes;
}

std::size_t entryAt(int entry) {
    // Example: entry 35 starts at 54 + 140 = 194.
    return 54 + 4 * static_cast<std::size_t>(entry);
}

std::size_t entryAt(int palette, int m) {
    // Example: palette 2, m 3 is entry 35.
    return entryAt(16 * palette + m);
}

void setEntryColour(Bytes& bytes, int palette, int m, int red, int green, int blue) {
    const std::size_t at = entryAt(palette, m);
    // Stored blue, green, red; the fourth, reserved byte is left as it was.
    bytes[at] = static_cast<std::uint8_t>(blue);
    bytes[at + 1] = static_cast<std::uint8_t>(green);
    bytes[at + 2] = static_cast<std::uint8_t>(red);
}

std::size_t pixelOffset(int row, int column) {
    // Example: row 1, column 2 is at 1078 + 256 + 2 = 1336.
    return 1078 + 256 * static_cast<std::size_t>(row) + static_cast<std::size_t>(column);
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes withPalettesOn(Bytes bytes, int sprite, int portrait, int blockRow) {
    for (int row = 0; row < 488; ++row) {
        for (int column = 0; column < 256; ++column) {
            const bool inBlock =
                row >= blockRow && row < blockRow + 32 && column >= 80 && column < 128;
            std::uint8_t& pixel = bytes[pixelOffset(row, column)];
            // The high nibble selects the palette and the low nibble the colour within it; e.g.
            // pixel 0x37 with sprite 5 becomes 0x57.
            pixel = static_cast<std::uint8_t>((pixel & 0x0F) | (inBlock ? portrait : sprite) << 4);
        }
    }
    return bytes;
}

Bytes withPaletteCopied(Bytes bytes, int from, int to) {
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 4; ++b) {
            // Byte by byte over the 64 bytes of the palette; the `from` palette is read before
            // `to` is written, so copying a palette onto itself changes nothing.
            bytes[entryAt(16 * to + m) + b] = bytes[entryAt(16 * from + m) + b];
        }
    }
    return bytes;
}

Bytes withPalettesSwapped(Bytes bytes, int a, int b) {
    // Both palettes are read from this copy, so the first write cannot spoil the second.
    const Bytes before = bytes;
    for (int m = 0; m < 16; ++m) {
        for (int k = 0; k < 4; ++k) {
            bytes[entryAt(16 * a + m) + k] = before[entryAt(16 * b + m) + k];
            bytes[entryAt(16 * b + m) + k] = before[entryAt(16 * a + m) + k];
        }
    }
    return bytes;
}

Bytes withBandMoved(const Bytes& bytes, bool toNew) {
    Bytes moved = bytes;
    for (int row = 0; row < 232; ++row) {
        // Example with toNew: new row 0 takes old row 200 and new row 32 takes old row 0; going
        // back, row 0 takes row 32 and row 200 takes row 0.
        const int from =
            toNew ? (row < 32 ? row + 200 : row - 32) : (row < 200 ? row + 32 : row - 200);
        // Reads from the untouched `bytes` while writing to `moved`, so no row is read after it
        // has been overwritten.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pixelOffset(from, 0)), 256,
                    moved.begin() + static_cast<std::ptrdiff_t>(pixelOffset(row, 0)));
    }
    return moved;
}

PlainCounts plainEntryCounts(const Bytes& bytes) {
    PlainCounts counts;
    for (int row = 0; row < 488; ++row) {
        for (int x = 0; x < 256; ++x) {
            // Offsets are written out here rather than taken from pixelOffset, so that this count
            // does not share that helper's arithmetic.
            const std::uint8_t pixel = bytes[1078 + 256 * row + x];
            ++counts.sheet[pixel];
            if (x >= 80 && x < 128 && row >= 200 && row < 232) {
                ++counts.oldBlock[pixel];
            }
            if (x >= 80 && x < 128 && row < 32) {
                ++counts.newBlock[pixel];
            }
        }
    }
    return counts;
}

Bytes makeSheetWithOldBlock() {
    Bytes bytes = makeUniformSheet(0x25);
    for (int k = 0; k < 1536; ++k) {
        // k runs over 32 rows of 48 columns; e.g. k = 49 sets stored row 201, column 81.
        bytes[1078 + 256 * 200 + 256 * (k / 48) + 80 + k % 48] = 0xA1;
    }
    return bytes;
}

void setLe32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Least significant byte first: each step shifts the value down by another 8 bits.
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void setLe16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

#ifdef _WIN32
std::wstring longForm(const std::string& path) {
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(pathOf(path).wstring().c_str(),
                                     static_cast<DWORD>(full.size()), full.data(), nullptr);
    // The buffer is cut to the length the call reports, dropping the unused wide characters.
    full.resize(n);
    return L"\\\\?\\" + full;
}
#endif

void makeFolder(const std::string& path) {
#ifdef _WIN32
    // Fails when the folder already exists or its parent is missing, and the helper then throws.
    const bool made = CreateDirectoryW(longForm(path).c_str(), nullptr) != 0;
#else
    const bool made = fs::create_directory(pathOf(path));
#endif
    if (!made) {
        throw std::runtime_error("cannot make the folder " + path);
    }
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    // Truncates, so a file that is already there is replaced in full.
    std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Reads to the end of the file, whatever its length.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // existing.
    return fs::exists(fs::symlink_status(pathOf(path), ignored));
}

std::string currentFolder() {
    // The generic form has forward slashes on every platform.
    const std::u8string text = fs::current_path().generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string shownPath(std::string path) {
#ifdef _WIN32
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
#endif
    return path;
}

std::string jsonEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // Example: a"b\c becomes a\"b\\c; every other character is copied unchanged.
        if (c == '\\' || c == '"') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string rootedPath(const std::string& path) {
#ifdef _WIN32
    // Example: C:\x\y becomes \x\y; a path with no drive letter is returned as given.
    if (path.size() >= 2 && path[1] == ':') {
        return path.substr(2);
    }
#endif
    return path;
}

unsigned long long fileIdOf(const std::string& path) {
#ifdef _WIN32
    const std::wstring wide = pathOf(path).wstring();
    // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well; the open needs only attribute
    // access and shares every mode, so it blocks no other use of the file.
    const HANDLE file = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool found = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (!found) {
        throw std::runtime_error("cannot look up " + path);
    }
    // The file index comes as two 32-bit halves; the high half goes in the upper 32 bits.
    return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
#else
    struct stat st {};
    // The UTF-8 string is passed as it is, since POSIX paths are byte strings.
    if (stat(path.c_str(), &st) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return static_cast<unsigned long long>(st.st_ino);
#endif
}

std::vector<std::size_t> differingOffsets(const Bytes& a, const Bytes& b) {
    std::vector<std::size_t> offsets;
    // Only the common length is compared; bytes past the shorter string are not reported.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

}  // namespace fixture
