// The main of the widget suites: one QApplication on the editor's style for every test. Listing
// the tests (as CTest's discovery does) needs no display and makes no application.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/editor_look.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ui::useEditorStyle(app);
    return RUN_ALL_TESTS();
}
