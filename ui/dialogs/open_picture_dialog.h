#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;

namespace ui {

// A file-open dialog that shows the selected picture, with its size, beside the file list.
// It offers every picture format that Qt's image reader knows, then all files; the chosen file
// must exist.
class OpenPictureDialog : public QFileDialog {
    Q_OBJECT

public:
    OpenPictureDialog(QWidget* parent, const QString& startFolder);

    // "All pictures (...)", one filter per readable format, "All files (*)".
    static QStringList pictureFilters();

private:
    void showPreview(const QString& path);

    QLabel* m_previewSize;
    QLabel* m_preview;
};

// Runs the dialog, starting in `startFolder`; the chosen file's full path, or nothing on cancel.
std::optional<QString> choosePicture(QWidget* parent, const QString& startFolder);

// Asks for a bitmap file to write, in the same kind of dialog, offering `suggested` (a full
// path: its folder and name) first; a name typed without an extension takes ".bmp", and an
// existing file is written over only once the user confirms. The chosen file's full path, or
// nothing on cancel.
std::optional<QString> chooseSavePath(QWidget* parent, const QString& suggested);

}  // namespace ui
