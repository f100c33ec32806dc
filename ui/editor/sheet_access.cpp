#include "ui/editor/sheet_access.h"

namespace ui {

// The file layer takes UTF-8 on every platform. QFile::encodeName would give the ANSI code
// page on Windows, where a name such as "精灵.bmp" does not survive it.
std::string toNativePath(const QString& path) {
    return path.toUtf8().toStdString();
}

QString fromNativePath(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace ui
