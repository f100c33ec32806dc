#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheet/files/file_layer.h"

namespace sheet {

// What a read of a file for showing or editing it found: how many bytes landed in the buffer,
// the file's whole length, and what keeps those bytes from being a Sheet (nothing when they are
// one). A read that fills the buffer may have left a longer file's tail unread; `fileSize` says so.
struct SheetRead {
    std::size_t bytesRead = 0;
    std::uint64_t fileSize = 0;
    std::optional<std::string> problem;

    bool isSheet() const { return !problem; }
    // Whether the whole file is in the buffer.
    bool whole() const { return fileSize == bytesRead; }
};

// Reads the file at `path` in `mode` into `into`, up to its size, and judges the bytes as a Sheet.
// Every read that must tell a Sheet from any other file goes through here: the edit cycle, the
// window's document and the command line's info.
// With `identity`, the file is read as FileLayer::readFile() reads it for an edit that checks it
// before its rename.
SheetRead readSheetImage(FileLayer& files, const std::string& path, OpenMode mode,
                         std::span<std::uint8_t> into, FileIdentity* identity = nullptr);

// A file read whole (up to the bitmap reader's limit) into bytes of its own.
struct SheetImage {
    std::vector<std::uint8_t> bytes;
    std::uint64_t fileSize = 0;
    std::optional<std::string> problem;

    bool isSheet() const { return !problem; }
    bool whole() const { return fileSize == bytes.size(); }
};

// Reads the file at `path` read-only as the bitmap reader would take it: at most kBmpReadLimit
// bytes, room for which is left unfilled so that only the pages the file's bytes land in are
// touched.
SheetImage readSheetImage(FileLayer& files, const std::string& path);

struct BmpPicture;

// The picture in `image`, read from the file at `path`, as the bitmap reader decodes it; throws
// SheetError naming the file when it cannot, or when the file was longer than was read.
BmpPicture decodeImage(const std::string& path, const SheetImage& image);

}  // namespace sheet
