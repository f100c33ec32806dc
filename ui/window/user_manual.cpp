#include "ui/window/user_manual.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

namespace {

// The manual's folder below the prefix that holds the program's folder, as Linux installs it.
const char* const kSharedDocFolder = "../share/doc/sheetpal";

}  // namespace

QString userManualPath(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const QString& candidate :
         {folder.filePath(QString::fromLatin1(kUserManualName)),
          folder.filePath(QString::fromLatin1(kSharedDocFolder) + QLatin1Char('/') +
                          QString::fromLatin1(kUserManualName))}) {
        if (QFileInfo(candidate).isFile()) {
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        }
    }
    return {};
}

}  // namespace ui
