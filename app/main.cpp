// The editor: one window over one working state, until the window is closed.
//   sheetpal [FILE]            opens FILE at start as the Load button would
//   sheetpal --help | --version
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/application_start.h"
#include "sheet/working_state.h"
#include "ui/window/editor_look.h"
#include "ui/window/editor_options.h"
#include "ui/window/tform1.h"

int main(int argc, char** argv) {
    // The names that the editor's settings are kept under: ~/.config/Sheetpal/sheetpal.conf on
    // Linux, HKEY_CURRENT_USER\Software\Sheetpal\sheetpal on Windows.
    QCoreApplication::setOrganizationName(QStringLiteral("Sheetpal"));
    QCoreApplication::setApplicationName(QStringLiteral("sheetpal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SHEETPAL_VERSION));
    ui::EditorOptions options;
    {
        // The command line is read before the window's application exists, so that --help,
        // --version and a refused line answer without a display.
        QCoreApplication commandLine(argc, argv);
        QCommandLineParser parser;
        ui::declareEditorOptions(parser);
        options = ui::readEditorOptions(parser, QCoreApplication::arguments());
        if (!options.error.isEmpty()) {
            std::fprintf(stderr, "sheetpal: %s\n", qPrintable(options.error));
            return 2;
        }
        if (parser.isSet(QStringLiteral("help"))) {
            parser.showHelp(0);
        }
        if (parser.isSet(QStringLiteral("version"))) {
            parser.showVersion();
        }
    }

    const std::unique_ptr<QApplication> application = app::startApplication(argc, argv);
    ui::useEditorStyle(*application);
    // The name of the installed menu entry, through which desktops find the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("sheetpal"));
    sheet::WorkingState state;
    ui::TForm1 Form1(state);
    Form1.show();
    if (options.sheet) {
        // Once the window is up, so that a failure's message box stands over it.
        QTimer::singleShot(0, &Form1, [&Form1, file = *options.sheet] {
            Form1.runHandler([&] { Form1.loadSheet(file); });
        });
    }
    return QApplication::exec();
}
