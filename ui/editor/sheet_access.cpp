#include "ui/editor/sheet_access.h"

#include <QDir>

#include "sheet/files/file_layer.h"

namespace ui {

// The file layer takes UTF-8 on every platform. QFile::encodeName would give the ANSI code
// page on Windows, where a name such as "精灵.bmp" does not survive it. The path takes the
// platform's separators here, where every file name of the window enters the core, so that the
// messages built on it name it as the platform writes paths.
std::string toNativePath(const QString& path) {
    return sheet::nativePath(path.toUtf8().toStdString());
}

QString fromNativePath(const std::string& path) {
    return QDir::fromNativeSeparators(
        QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}

QString shownPath(const QString& path) {
    const std::string native = toNativePath(path);
    return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
}

}  // namespace ui
