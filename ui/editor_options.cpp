#include "ui/editor_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace ui {

namespace {

const QString kLoad = QStringLiteral("load");
const QString kQuitAfterMs = QStringLiteral("quit-after-ms");

QString translated(const char* text) {
    return QCoreApplication::translate("ui::EditorOptions", text);
}

}  // namespace

void declareEditorOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        translated("Edits the palettes of 256 x 488 8-bit BMP sprite sheets."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 translated("The sprite sheet to open, as the Load button would."),
                                 QStringLiteral("[FILE]"));
    parser.addOption(
        QCommandLineOption(kLoad, translated("The same as FILE."), QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(kQuitAfterMs,
                                        translated("Closes the editor N milliseconds after start."),
                                        QStringLiteral("N")));
}

EditorOptions readEditorOptions(QCommandLineParser& parser, const QStringList& arguments) {
    EditorOptions options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() + (parser.isSet(kLoad) ? 1 : 0) > 1) {
        options.error = translated("Only one FILE can be opened.");
        return options;
    }
    if (parser.isSet(kLoad)) {
        options.sheet = parser.value(kLoad);
    } else if (!files.isEmpty()) {
        options.sheet = files.constFirst();
    }
    if (parser.isSet(kQuitAfterMs)) {
        bool ok = false;
        const int milliseconds = parser.value(kQuitAfterMs).toInt(&ok);
        if (!ok || milliseconds < 0) {
            options.error = translated("--quit-after-ms takes a number of milliseconds, not '%1'.")
                                .arg(parser.value(kQuitAfterMs));
            return options;
        }
        options.quitAfterMs = milliseconds;
    }
    return options;
}

}  // namespace ui
