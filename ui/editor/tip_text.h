#pragma once

#include <QString>

class QApplication;

namespace ui {

// The length, in characters, at which a tooltip's lines are wrapped.
inline constexpr int kTipLineLength = 60;

// `tip` with each of its lines longer than kTipLineLength broken at the spaces before that
// length; a word longer than a line stands on a line of its own. Rich text, which the tooltip
// lays out itself, is left as it is.
QString wrappedTip(const QString& tip);

// Wraps every widget's tooltip as it is set, wherever it is set, in every window of `app`.
void wrapEveryTip(QApplication& app);

}  // namespace ui
