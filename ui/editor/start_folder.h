#pragma once

#include <QString>
#include <memory>

namespace ui {

class EditorSettings;

// Where the editor's file dialogs start, the one rule for all of them: the last folder a dialog
// or a load used, while it still exists, else the user's Documents (Pictures for a picture), and
// their home when that folder is missing. The process's current folder never counts: a program
// started from the Start menu runs in its own install folder. The release's work folder has a
// memory of its own, and falls back on the loaded sheet's work folder. What is used is kept in
// the editor's settings, so the next run starts there too.
class StartFolder {
public:
    // What a dialog opens or writes, which decides where a first run starts.
    enum class Kind { Documents, Pictures };
    // The user's folders a first run starts in.
    struct UserFolders {
        QString documents;
        QString pictures;
        QString home;
    };
    // The folders the platform names for the user (QStandardPaths).
    static UserFolders systemFolders();

    // The application's settings and the platform's folders.
    StartFolder();
    // The settings of `settings` and the folders `folders`; tests hand in their own.
    StartFolder(std::unique_ptr<EditorSettings> settings, UserFolders folders);
    ~StartFolder();

    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

    // The folder a dialog for a file of `kind` starts in.
    QString folder(Kind kind = Kind::Documents) const;
    // `fileName` in that folder: the name a save dialog offers.
    QString file(const QString& fileName, Kind kind = Kind::Documents) const;
    // `path`, a file chosen, written or loaded, or a folder, was used: the next dialog starts in
    // its folder.
    void use(const QString& path);

    // The work folder the release offers: the last one chosen while it exists, else the work
    // folder of `loadedSheet` (its folder, or the one above when the sheet lies in the release's
    // "raw demo", "raw" or "release" folder), else Documents.
    QString workFolder(const QString& loadedSheet) const;
    // `folder` was chosen as the release's work folder.
    void useWorkFolder(const QString& folder);

private:
    QString fallback(Kind kind) const;

    std::unique_ptr<EditorSettings> m_settings;
    UserFolders m_folders;
};

}  // namespace ui
