#pragma once

// The Qt test programs run (and are listed during the build) without a display: the offscreen
// platform unless one was chosen, and a private runtime folder, which Qt wants and complains
// about when it is missing. The folder is removed again when the environment ends.

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qorva::test {

class QtTestEnvironment {
public:
    explicit QtTestEnvironment(std::string_view name) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        }
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
            if (::mkdtemp(pattern.data()) != nullptr) { // mkdtemp makes it 0700
                runtimeDir_ = pattern;
                qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir_));
            }
        }
    }
    ~QtTestEnvironment() {
        if (!runtimeDir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtimeDir_, ignored);
        }
    }
    QtTestEnvironment(const QtTestEnvironment&) = delete;
    QtTestEnvironment& operator=(const QtTestEnvironment&) = delete;

private:
    std::string runtimeDir_;
};

} // namespace qorva::test
