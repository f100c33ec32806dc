/*
 * Decides where file dialogs and the release's work folder start, from two folders remembered in
 * EditorSettings and the user folders handed in when it is made. Each answer first checks that the
 * remembered folder still exists. If it does not, the answer falls back to Documents or Pictures,
 * then home, then the filesystem root. use() and useWorkFolder() record absolute paths, so a later
 * run started in another current folder finds the same place.
 */
#include "ui/editor/start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "sheet/release_export.h"
#include "ui/editor/editor_settings.h"

namespace ui {

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The folder name of a release folder constant, without its trailing separator.
QString releaseFolderName(const char* folder) {
    QString name = QString::fromUtf8(folder);
    // Trailing separators of both kinds are stripped, so the name compares equal to what
    // QDir::dirName gives for that folder.
    while (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) {
        name.chop(1);
    }
    return name;
}

}  // namespace

StartFolder::UserFolders StartFolder::systemFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()};
}

StartFolder::StartFolder() : StartFolder(std::make_unique<EditorSettings>(), systemFolders()) {}

StartFolder::StartFolder(std::unique_ptr<EditorSettings> settings, UserFolders folders)
    : m_settings(std::move(settings)), m_folders(std::move(folders)) {}

StartFolder::~StartFolder() = default;

QString StartFolder::fallback(Kind kind) const {
    const QString& named = kind == Kind::Pictures ? m_folders.pictures : m_folders.documents;
    if (isFolder(named)) {
        return QDir::cleanPath(named);
    }
    // The filesystem root is the last resort, used when even home is missing or empty.
    return isFolder(m_folders.home) ? QDir::cleanPath(m_folders.home) : QDir::rootPath();
}

QString StartFolder::folder(Kind kind) const {
    const QString last = m_settings->lastFolder();
    return isFolder(last) ? last : fallback(kind);
}

QString StartFolder::file(const QString& fileName, Kind kind) const {
    return QDir(folder(kind)).filePath(fileName);
}

void StartFolder::use(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo used(path);
    // A file records the folder it lies in, and a folder records itself: "/w/a.bmp" gives "/w",
    // while "/w" stays "/w".
    m_settings->setLastFolder(used.isDir() ? used.absoluteFilePath() : used.absolutePath());
}

QString StartFolder::workFolder(const QString& loadedSheet) const {
    QString last = m_settings->releaseFolder();
    if (isFolder(last)) {
        return last;
    }
    if (!loadedSheet.isEmpty()) {
        QDir folder = QFileInfo(loadedSheet).absoluteDir();
        const QString name = folder.dirName();
        for (const char* release :
             {sheet::kRawDemoFolder, sheet::kRawFolder, sheet::kReleaseFolder}) {
            // The match ignores case. A sheet at /w/X/s.bmp, where X is one of the three release
            // folder names, gives /w; any other folder is offered as it is.
            if (name.compare(releaseFolderName(release), Qt::CaseInsensitive) == 0) {
                folder.cdUp();
                break;
            }
        }
        // The folder can be missing when the sheet's path no longer exists, and then Documents is
        // offered.
        if (folder.exists()) {
            return folder.absolutePath();
        }
    }
    return fallback(Kind::Documents);
}

void StartFolder::useWorkFolder(const QString& folder) {
    if (!folder.isEmpty()) {
        m_settings->setReleaseFolder(QFileInfo(folder).absoluteFilePath());
    }
}

}  // namespace ui
