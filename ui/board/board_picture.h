#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace ui {

// The largest side, in pixels, of a board picture that is written without asking first.
inline constexpr int kLargestUnaskedSide = 4096;
// The key of the PNG text entry that carries a saved picture's caption.
inline constexpr const char* kCaptionKey = "Description";

// `board` with a strip under it that says what it shows: one paragraph per line of `lines`,
// wrapped to the picture's width, in `font`, at the picture's own device pixel ratio. The board's
// pixels are kept as they are, and the lines go into the picture's text under kCaptionKey too.
QImage captionedPicture(const QImage& board, const QStringList& lines, const QFont& font);

// The size in pixels of captionedPicture() of a board of `boardSize` pixels at `ratio` device
// pixels per logical pixel, worked out without drawing it.
QSize captionedSize(QSize boardSize, qreal ratio, const QStringList& lines, const QFont& font);

// Whether a picture of `size` pixels is large enough to ask before writing it.
bool needsAsking(QSize size);

// Asks whether to write a picture of `size` pixels, in a question box over `parent`.
bool askToWriteLargePicture(QWidget* parent, QSize size);

}  // namespace ui
