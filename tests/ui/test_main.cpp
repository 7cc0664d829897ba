// The ui tests run against the program's own application object, as the program does.

#include "tests/support/qt_test_environment.h"
#include "ui/icr_app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const qorva::test::QtTestEnvironment environment("qorva-ui-tests");
    testing::InitGoogleTest(&argc, argv);
    qorva::ICRApp app(argc, argv);
    return RUN_ALL_TESTS();
}
