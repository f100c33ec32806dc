#include "ui/dialogs/open_picture_dialog.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {

constexpr int kPreviewSide = 160;
// Wide enough for the file list's name, size and type columns beside the preview.
constexpr int kDialogWidth = 780;
constexpr int kDialogHeight = 460;

}  // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent, const QString& startFolder)
    : QFileDialog(parent, tr("Open")),
      m_previewSize(new QLabel(tr("(None)"))),
      m_preview(new QLabel) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDirectory(startFolder);
    setNameFilters(pictureFilters());

    // The preview pane: the picture's size above the picture, shrunk to fit where needed.
    auto* pane = new QWidget;
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    m_previewSize->setAlignment(Qt::AlignCenter);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    paneLayout->addWidget(m_previewSize);
    paneLayout->addWidget(m_preview);
    paneLayout->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
    resize(kDialogWidth, kDialogHeight);
}

QStringList OpenPictureDialog::pictureFilters() {
    QStringList patterns;
    QStringList perFormat;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        const QString pattern = QStringLiteral("*.") + suffix;
        patterns << pattern;
        perFormat << tr("%1 picture (%2)").arg(suffix.toUpper(), pattern);
    }
    QStringList filters;
    filters << tr("All pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
    filters << perFormat;
    filters << tr("All files (*)");
    return filters;
}

void OpenPictureDialog::showPreview(const QString& path) {
    QImageReader reader(path);
    const QImage picture = QFileInfo(path).isFile() ? reader.read() : QImage();
    if (picture.isNull()) {
        m_previewSize->setText(tr("(None)"));
        m_preview->clear();
        return;
    }
    m_previewSize->setText(tr("%1 x %2").arg(picture.width()).arg(picture.height()));
    QPixmap shown = QPixmap::fromImage(picture);
    if (shown.width() > kPreviewSide || shown.height() > kPreviewSide) {
        shown =
            shown.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_preview->setPixmap(shown);
}

std::optional<QString> choosePicture(QWidget* parent, const QString& startFolder) {
    OpenPictureDialog dialog(parent, startFolder);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(chosen.front()).absoluteFilePath();
}

std::optional<QString> chooseSavePath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QFileDialog::tr("Save as"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {OpenPictureDialog::tr("BMP picture (*.bmp)"), OpenPictureDialog::tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    dialog.resize(kDialogWidth, kDialogHeight);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

}  // namespace ui
