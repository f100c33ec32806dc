#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "ui/editor_options.h"

namespace {

struct OptionsCase {
    const char* what;
    QStringList arguments;  // after the program's name
    std::optional<QString> sheet;
    std::optional<int> quitAfterMs;
    bool refused;
};

class EditorOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(EditorOptions, ReadTheSheetToOpenAndTheTimer) {
    const OptionsCase& c = GetParam();
    QCommandLineParser parser;
    ui::declareEditorOptions(parser);
    const ui::EditorOptions options =
        ui::readEditorOptions(parser, QStringList{QStringLiteral("sheetpal")} + c.arguments);
    EXPECT_EQ(!options.error.isEmpty(), c.refused) << options.error.toStdString();
    if (!c.refused) {
        EXPECT_EQ(options.sheet, c.sheet);
        EXPECT_EQ(options.quitAfterMs, c.quitAfterMs);
    }
}

const QString kHero = QStringLiteral("hero.bmp");

INSTANTIATE_TEST_SUITE_P(
    CommandLines, EditorOptions,
    testing::Values(
        OptionsCase{"nothing", {}, std::nullopt, std::nullopt, false},
        OptionsCase{"file", {kHero}, kHero, std::nullopt, false},
        OptionsCase{"load_option", {"--load", kHero}, kHero, std::nullopt, false},
        OptionsCase{
            "load_and_quit", {"--load", kHero, "--quit-after-ms", "1000"}, kHero, 1000, false},
        OptionsCase{"quit_then_file",
                    {"--quit-after-ms", "10", "dir/a b.bmp"},
                    QStringLiteral("dir/a b.bmp"),
                    10,
                    false},
        OptionsCase{"two_files", {kHero, "other.bmp"}, std::nullopt, std::nullopt, true},
        OptionsCase{
            "file_and_load", {kHero, "--load", "other.bmp"}, std::nullopt, std::nullopt, true},
        OptionsCase{
            "quit_not_a_number", {"--quit-after-ms", "soon"}, std::nullopt, std::nullopt, true},
        OptionsCase{"load_without_file", {"--load"}, std::nullopt, std::nullopt, true},
        OptionsCase{"unknown_option", {"--bogus"}, std::nullopt, std::nullopt, true}),
    [](const testing::TestParamInfo<OptionsCase>& param) { return std::string(param.param.what); });

TEST(EditorOptionsHelp, NamesFileAndBothOlderOptions) {
    QCommandLineParser parser;
    ui::declareEditorOptions(parser);
    const QString help = parser.helpText();
    for (const char* word :
         {"[FILE]", "--load <FILE>", "--quit-after-ms <N>", "--help", "--version"}) {
        EXPECT_TRUE(help.contains(QString::fromLatin1(word))) << word << " in\n"
                                                              << help.toStdString();
    }
}

}  // namespace
