/*
 * Declares the editor's command line on a QCommandLineParser and reads it back into EditorOptions:
 * declareEditorOptions must run first, then readEditorOptions with that same parser. A refused
 * line comes back with error set and no sheet.
 */
#include "ui/window/editor_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace ui {

namespace {

// Translates under the one ui::EditorOptions context, so both functions' strings are found
// together.
QString optionsTr(const char* text) {
    return QCoreApplication::translate("ui::EditorOptions", text);
}

}  // namespace

void declareEditorOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        optionsTr("Edits the palettes of 256 x 488 8-bit BMP sprite sheets."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 optionsTr("The sprite sheet to open, as the Load button would."),
                                 QStringLiteral("[FILE]"));
}

EditorOptions readEditorOptions(QCommandLineParser& parser, const QStringList& arguments) {
    EditorOptions options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    const QStringList files = parser.positionalArguments();
    // Two or more FILEs are refused outright rather than trimmed to the first.
    if (files.size() > 1) {
        options.error = optionsTr("Only one FILE can be opened.");
        return options;
    }
    if (!files.isEmpty()) {
        options.sheet = files.constFirst();
    }
    return options;
}

}  // namespace ui
