#pragma once

#include <QFont>

class QApplication;

namespace ui {

// The widget style that the window's layout is measured against.
inline constexpr const char* kEditorStyle = "Fusion";

// Puts the whole program on the editor's widget style: Fusion, with the check box's text
// standing 4 pixels from its box, as on the desktop the window was laid out on; its font, in
// every window, menu and Qt dialog; and its tooltips wrapped.
void useEditorStyle(QApplication& app);

// The window's font: "MS Sans Serif" where it exists, else the Arial-metric "Liberation Sans",
// else any sans-serif face, 11 pixels high (8 points at 96 dpi).
QFont editorFont();

}  // namespace ui
