#include "sheet/sheet_image.h"

#include <algorithm>
#include <memory>

#include "sheet/bmp_reader.h"
#include "sheet/sheet_check.h"

namespace sheet {

SheetRead readSheetImage(FileLayer& files, const std::string& path, OpenMode mode,
                         std::span<std::uint8_t> into, FileIdentity* identity) {
    SheetRead read;
    read.bytesRead = files.readFile(path, mode, into.data(), into.size(), &read.fileSize, identity);
    read.problem = readSheetProblem(into.data(), read.bytesRead, read.fileSize);
    return read;
}

SheetImage readSheetImage(FileLayer& files, const std::string& path) {
    const auto room = std::make_unique_for_overwrite<std::uint8_t[]>(kBmpReadLimit);
    const SheetRead read =
        readSheetImage(files, path, OpenMode::ReadOnly, {room.get(), kBmpReadLimit});
    SheetImage image;
    image.bytes.assign(room.get(), room.get() + read.bytesRead);
    image.fileSize = read.fileSize;
    image.problem = read.problem;
    return image;
}

BmpPicture decodeImage(const std::string& path, const SheetImage& image) {
    if (!image.whole()) {
        throwTooLongForBitmap(path, image.fileSize);
    }
    return readBmp(path, image.bytes.data(), image.bytes.size());
}

}  // namespace sheet
