#pragma once

#include <QString>

class QAction;
class QWidget;

namespace ui {

// A new action of `window` with this object name, text and tooltip (shown in the status tip
// too), its keys working anywhere in the window: the shape of every command the window's menu
// lists.
QAction* addWindowAction(QWidget& window, const char* name, const QString& text,
                         const QString& tip);

}  // namespace ui
