// The main of the widget suites: one QApplication on the editor's style for every test. Listing
// the tests (as CTest's discovery does) needs no display and makes no application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/window/editor_look.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Wine hands its programs no variable whose name starts with QT_, so the folder that the
    // offscreen platform takes its fonts from, and the display scale, also come under names of
    // the suites' own.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR") &&
        qEnvironmentVariableIsSet("SHEETPAL_TEST_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", qgetenv("SHEETPAL_TEST_FONTDIR"));
    }
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR") &&
        qEnvironmentVariableIsSet("SHEETPAL_TEST_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", qgetenv("SHEETPAL_TEST_SCALE_FACTOR"));
    }
    QApplication app(argc, argv);
    ui::useEditorStyle(app);
    // The editor's settings go to a folder of this run's own, as an INI file on every platform
    // (the registry on Windows included): a suite never reads or writes the user's.
    const QTemporaryDir settings;
    if (!settings.isValid()) {
        return 1;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Sheetpal tests"));
    QCoreApplication::setApplicationName(QStringLiteral("sheetpal"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
