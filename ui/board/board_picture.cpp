/*
 * Builds the picture of the board that gets saved: the board's own pixels with a white strip of
 * wrapped caption text under them. captionedSize() works out the strip's height in logical pixels
 * from the board's logical width and turns it back into device pixels. captionedPicture() takes
 * its size from the same function, so the two always agree on the result's size. The caption text
 * also goes into the image's text entries under kCaptionKey. The remaining functions decide
 * whether a picture is large enough to ask about first, and ask.
 */
#include "ui/board/board_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// The strip's margin around its text, in logical pixels, and its colours: dark words on white,
// apart from any colour a tile can show beside them.
constexpr int kStripMargin = 6;
constexpr QRgb kStripColour = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kWordsColour = qRgb(0x00, 0x00, 0x00);
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The rectangle the caption's words take in a strip `width` logical pixels wide.
QRect wordsRect(int width, const QStringList& lines, const QFont& font) {
    // Clamped to at least 1, so a board narrower than its two margins still gets a positive
    // wrapping width; a width of 10 gives 10 - 12 = -2, which becomes 1.
    const int inside = std::max(1, width - 2 * kStripMargin);
    // The height is effectively unbounded, so only the width limits the words and the bounding
    // rectangle grows to the full wrapped height.
    const QRect room(kStripMargin, kStripMargin, inside, std::numeric_limits<int>::max() / 2);
    return QFontMetrics(font).boundingRect(room, kTextFlags, lines.join(QLatin1Char('\n')));
}

// The strip's height in logical pixels.
int stripHeight(int width, const QStringList& lines, const QFont& font) {
    return wordsRect(width, lines, font).height() + 2 * kStripMargin;
}

// Rounds to the nearest logical pixel; a board 301 pixels wide at ratio 2 gives 151.
int logical(int pixels, qreal ratio) {
    return static_cast<int>(std::lround(pixels / ratio));
}

int devicePixels(int length, qreal ratio) {
    return static_cast<int>(std::ceil(length * ratio));
}

}  // namespace

QSize captionedSize(QSize boardSize, qreal ratio, const QStringList& lines, const QFont& font) {
    // The words wrap at the board's logical width; a board 600 pixels wide at ratio 2 wraps its
    // caption to 300 - 12 logical pixels.
    const int strip = stripHeight(logical(boardSize.width(), ratio), lines, font);
    return {boardSize.width(), boardSize.height() + devicePixels(strip, ratio)};
}

QImage captionedPicture(const QImage& board, const QStringList& lines, const QFont& font) {
    const qreal ratio = board.devicePixelRatio();
    const QSize size = captionedSize(board.size(), ratio, lines, font);
    // RGB32 carries no alpha, and the white fill is what the strip shows around the words.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kStripColour);
    picture.setDevicePixelRatio(ratio);
    {
        QPainter painter(&picture);
        // The board's pixels one for one, at the ratio both pictures share.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), board);
        // Back to normal blending, so the text's antialiased edges mix with the white strip rather
        // than replacing it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const int width = logical(board.width(), ratio);
        // The painter works in logical pixels once the ratio is set, so the strip starts at the
        // board's logical height.
        const int top = logical(board.height(), ratio);
        painter.setFont(font);
        painter.setPen(QColor(kWordsColour));
        painter.drawText(wordsRect(width, lines, font).translated(0, top), kTextFlags,
                         lines.join(QLatin1Char('\n')));
    }
    picture.setText(QString::fromLatin1(kCaptionKey), lines.join(QLatin1Char('\n')));
    return picture;
}

bool needsAsking(QSize size) {
    // Strictly greater: a side of exactly kLargestUnaskedSide is written without asking.
    return size.width() > kLargestUnaskedSide || size.height() > kLargestUnaskedSide;
}

bool askToWriteLargePicture(QWidget* parent, QSize size) {
    // No is the default button, so pressing Enter declines the write.
    return QMessageBox::question(
               parent, QObject::tr("Save picture"),
               QObject::tr("The picture will be %1 × %2 pixels, which takes a while to write and "
                           "is larger than most forums and viewers take. Write it all the same? "
                           "A smaller zoom or a region makes it smaller.")
                   .arg(size.width())
                   .arg(size.height()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace ui
