// The editor: one window over one working state, until the window is closed.
#include <QApplication>
#include <QTimer>
#include <optional>

#include "editor_look.h"
#include "open_picture_dialog.h"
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
    // For measuring the editor from a script: "--load FILE" loads FILE as the Load button would,
    // "--quit-after-ms N" closes the editor N milliseconds after start.
    const QStringList args = QApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--load"));
        at > 0 && at + 1 < args.size()) {
        const QString file = args[at + 1];
        QTimer::singleShot(0, &Form1, [&Form1, file] {
            Form1.setPictureChooser(
                [file](QWidget*, const QString&) { return std::optional(file); });
            Form1.runHandler([&Form1] { Form1.chooseAndLoadSheet(); });
            Form1.setPictureChooser(ui::choosePicture);
        });
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--quit-after-ms"));
        at > 0 && at + 1 < args.size()) {
        QTimer::singleShot(args[at + 1].toInt(), &app, &QApplication::quit);
    }
    return QApplication::exec();
}
