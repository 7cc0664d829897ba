// The report tests draw with Qt Gui, which needs an application object and a platform plugin.
// The offscreen plugin lets the tests run (and be listed during the build) without a display;
// a private runtime folder keeps Qt from complaining about a missing one.

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    std::string runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qorva-report-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) { // mkdtemp makes it 0700
            runtimeDir = pattern;
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir));
        }
    }
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
    return result;
}
