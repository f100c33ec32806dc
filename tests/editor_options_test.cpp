/*
 * Checks how the editor reads its command line. Each case declares the editor's options on a fresh
 * QCommandLineParser, feeds it the words after the program's name, and compares either the refusal
 * or the sheet named to open. A second test reads the parser's help text. It expects a file
 * argument, help and version to appear, and the benchmark's switches not to.
 */
#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "ui/window/editor_options.h"

namespace {

// One command line to try. When refused is true only the error is checked, so sheet is not
// compared.
struct OptionsCase {
    const char* what;
    QStringList arguments;  // after the program's name
    std::optional<QString> sheet;
    bool refused;
};

class EditorOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(EditorOptions, ReadTheSheetToOpen) {
    const OptionsCase& c = GetParam();
    QCommandLineParser parser;
    ui::declareEditorOptions(parser);
    // The parser takes the program's name as its first word, so sheetpal is put ahead of the
    // case's words. The "nothing" case therefore reads as the program run with no arguments.
    const ui::EditorOptions options =
        ui::readEditorOptions(parser, QStringList{QStringLiteral("sheetpal")} + c.arguments);
    // A non-empty error string means the line was refused. On a mismatch the error text is printed
    // to show what the parser said.
    EXPECT_EQ(!options.error.isEmpty(), c.refused) << options.error.toStdString();
    if (!c.refused) {
        EXPECT_EQ(options.sheet, c.sheet);
    }
}

const QString kHero = QStringLiteral("hero.bmp");

// The last lambda names each instance by its what field, so those strings must stay unique and
// usable as test names.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, EditorOptions,
    testing::Values(
        OptionsCase{"nothing", {}, std::nullopt, false}, OptionsCase{"file", {kHero}, kHero, false},
        OptionsCase{"file_with_a_space", {"dir/a b.bmp"}, QStringLiteral("dir/a b.bmp"), false},
        OptionsCase{"two_files", {kHero, "other.bmp"}, std::nullopt, true},
        // The benchmark's old switches are not the editor's.
        OptionsCase{"load_option", {"--load", kHero}, std::nullopt, true},
        OptionsCase{"quit_after_ms", {"--quit-after-ms", "10", kHero}, std::nullopt, true},
        OptionsCase{"unknown_option", {"--bogus"}, std::nullopt, true}),
    [](const testing::TestParamInfo<OptionsCase>& param) { return std::string(param.param.what); });

TEST(EditorOptionsHelp, NamesFileHelpAndVersionAlone) {
    QCommandLineParser parser;
    ui::declareEditorOptions(parser);
    const QString help = parser.helpText();
    // Each of these must appear somewhere in the help text, as part of any line.
    for (const char* word : {"[FILE]", "--help", "--version"}) {
        EXPECT_TRUE(help.contains(QString::fromLatin1(word))) << word << " in\n"
                                                              << help.toStdString();
    }
    for (const char* word : {"--load", "--quit-after-ms"}) {
        EXPECT_FALSE(help.contains(QString::fromLatin1(word))) << word << " in\n"
                                                               << help.toStdString();
    }
}

}  // namespace
