// The board's picture: what "Save picture…" writes, with the strip that says what it shows.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSizeF>

#include "sheet/sheet_error.h"
#include "ui/board/board_picture.h"
#include "ui/board/variant_board.h"
#include "ui/document/loaded_sheet.h"
#include "ui/editor/busy_cursor.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/preview_title.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/start_folder.h"

namespace ui {

QStringList VariantBoard::pictureCaption() const {
    const std::string& path = m_context.state.SheetPath;
    const QString name = m_context.document.hasFile() && !path.empty()
                             ? QFileInfo(QString::fromStdString(path)).fileName()
                             : tr("No sheet");
    QString what = tr("%1: the files its release writes, as they look %2").arg(name, seenBy());
    if (m_context.document.previewShown()) {
        what += previewTitleMark();
    }
    return QStringList{what} + alikeLines();
}

QImage VariantBoard::boardPicture() const {
    // The layouts of the tiles, their cells and grids catch up a level at a time: all of them
    // first, so that the picture is what the screen shows once they have.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return captionedPicture(m_canvas->grab().toImage(), pictureCaption(), font());
}

void VariantBoard::setPictureChooser(PictureChooser chooser) {
    m_pictureChooser = std::move(chooser);
}

void VariantBoard::setPictureSizeAsker(PictureSizeAsker asker) {
    m_pictureSizeAsker = std::move(asker);
}

void VariantBoard::savePicture() {
    const QString base =
        m_context.state.SheetPath.empty()
            ? QStringLiteral("variants")
            : QFileInfo(QString::fromStdString(m_context.state.SheetPath)).completeBaseName() +
                  QStringLiteral("-variants");
    const QString suggested =
        m_context.startFolder.file(base + QStringLiteral(".png"), StartFolder::Kind::Pictures);
    const std::optional<QString> chosen = m_pictureChooser(this, suggested);
    if (!chosen) {
        return;
    }
    m_context.startFolder.use(*chosen);
    // The size is known from the canvas before anything is drawn, so that a picture not wanted
    // costs nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const qreal ratio = m_canvas->devicePixelRatioF();
    const QSize size =
        captionedSize((QSizeF(m_canvas->size()) * ratio).toSize(), ratio, pictureCaption(), font());
    if (needsAsking(size) && !m_pictureSizeAsker(this, size)) {
        return;
    }
    const std::string path = toNativePath(*chosen);
    const BusyCursor busy;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!boardPicture().save(&buffer, "PNG")) {
        throw sheet::SheetError(path + ": the board could not be made into a PNG picture");
    }
    m_context.state.Files.writeFileSafely(path,
                                          reinterpret_cast<const std::uint8_t*>(png.constData()),
                                          static_cast<std::size_t>(png.size()));
}

}  // namespace ui
