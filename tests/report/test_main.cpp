// The report tests draw with Qt Gui, which needs an application object and a platform plugin.

#include "tests/support/qt_test_environment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const qorva::test::QtTestEnvironment environment("qorva-report-tests");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
