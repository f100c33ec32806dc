#pragma once

#include <QString>

class QWidget;

namespace ui {

// Tells the user something that is no failure (a sheet opened read-only, a sheet deleted while
// open, a picture the edits will refuse) in a box that does not hold up the window: the notice
// shown before is replaced, so the window shows at most one.
void showNotice(QWidget& window, const QString& message);

}  // namespace ui
