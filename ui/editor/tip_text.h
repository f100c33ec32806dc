#pragma once

#include <QRect>
#include <QString>

class QApplication;
class QPoint;
class QWidget;

namespace ui {

// The length, in characters, at which a tooltip's lines are wrapped.
inline constexpr int kTipLineLength = 60;

// `tip` with each of its lines longer than kTipLineLength broken at the spaces before that
// length; a word longer than a line stands on a line of its own. Rich text, which the tooltip
// lays out itself, is left as it is.
QString wrappedTip(const QString& tip);

// Shows `tip`, wrapped, at `globalPosition` over `widget`, for as long as the pointer stays in
// `area` (the whole widget when empty): for the tips a feature names itself, which no widget's
// tooltip carries.
void showWrappedTip(const QPoint& globalPosition, const QString& tip, QWidget* widget,
                    const QRect& area = QRect());

// Wraps every widget's tooltip as it is set, wherever it is set, in every window of `app`.
void wrapEveryTip(QApplication& app);

}  // namespace ui
