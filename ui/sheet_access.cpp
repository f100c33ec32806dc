#include "ui/sheet_access.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>

#include "sheet/files/file_layer.h"
#include "sheet/sheet_error.h"

namespace ui {

namespace {

// The most of a loaded file that is read to compare it or to name its pixels.
constexpr qint64 kReadCap = qint64{64} << 20;

}  // namespace

// The file layer takes UTF-8 on every platform. QFile::encodeName would give the ANSI code
// page on Windows, where a name such as "精灵.bmp" does not survive it.
std::string toNativePath(const QString& path) {
    return path.toUtf8().toStdString();
}

QString fromNativePath(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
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
