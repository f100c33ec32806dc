#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace ui {

// What the editor's command line asks for beyond --help and --version.
struct EditorOptions {
    // The sheet to open at start, as the Load button would.
    std::optional<QString> sheet;
    // Why the command line was refused; empty when it was not.
    QString error;
};

// Declares the editor's options, --help and --version on `parser`.
void declareEditorOptions(QCommandLineParser& parser);

// Reads `arguments` (the program's name first) with a parser that declareEditorOptions set up.
// --help and --version are left to the parser's caller.
EditorOptions readEditorOptions(QCommandLineParser& parser, const QStringList& arguments);

}  // namespace ui
