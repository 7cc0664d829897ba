// The ui tests run against the program's own application object, as the program does, on the
// offscreen platform so they run (and are listed during the build) without a display. A private
// runtime folder keeps Qt from complaining about a missing one.

#include "ui/icr_app.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    std::string runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qorva-ui-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) { // mkdtemp makes it 0700
            runtimeDir = pattern;
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir));
        }
    }
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        qorva::ICRApp app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
    return result;
}
