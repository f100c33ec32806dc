#include "sheet_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixture {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sheetpal-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Give back write access to anything a test locked, so that removal succeeds.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> TempFolder::entries(const std::string& sub) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sub.empty() ? m_path : file(sub))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

Bytes header() {
    Bytes bytes(126006, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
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
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(e);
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

void setLe32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void setLe16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<std::size_t> differingOffsets(const Bytes& a, const Bytes& b) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

}  // namespace fixture
