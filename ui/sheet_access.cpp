#include "ui/sheet_access.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "sheet/file_layer.h"
#include "sheet/sheet_error.h"

namespace ui {

namespace {

// The most of a loaded file that is read to compare it or to name its pixels.
constexpr qint64 kReadCap = qint64{64} << 20;

}  // namespace

std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::vector<std::uint8_t> readLoadedFile(sheet::WorkingState& state) {
    const qint64 size = QFileInfo(fromNativePath(state.SheetPath)).size();
    // One byte more than the file's size shows a file that grew meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, kReadCap) + 1));
    const std::size_t read = state.Files.readFile(state.SheetPath, sheet::OpenMode::ReadOnly,
                                                  bytes.data(), bytes.size());
    bytes.resize(read);
    return bytes;
}

}  // namespace ui
