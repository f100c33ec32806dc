// The editor: one window over one working state, until the window is closed.
#include <QApplication>

#include "editor_look.h"
#include "tform1.h"
#include "working_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::useEditorStyle(app);
    // The name of the installed menu entry, through which desktops find the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("sheetpal"));
    sheet::WorkingState state;
    ui::TForm1 Form1(state);
    Form1.show();
    return QApplication::exec();
}
