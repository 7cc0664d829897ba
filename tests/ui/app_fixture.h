#pragma once

// Runs the program's start-up inside a private home: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR
// point into a fresh folder for each test and are put back afterwards, so the data folder, the
// properties store and the temporary folder are the test's own.

#include "core/files.h"
#include "core/text.h"
#include "ui/icr_app.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qorva::test {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "qorva-ui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root_ = templ;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/run");
        ::chmod((root_ + "/run").c_str(), 0700);
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ + "/home/.local/share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
        app_ = ICRApp::instance();
        ASSERT_NE(app_, nullptr);
    }

    void TearDown() override {
        if (app_ != nullptr)
            app_->finish();
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Runs the start-up with the arguments after the program name, then lets the event loop
    // deliver what the start-up posted.
    void start(std::initializer_list<const char*> args = {}, bool show = false) {
        std::vector<const char*> argv{"qorva-buffer"};
        argv.insert(argv.end(), args.begin(), args.end());
        ICRApp::StartOptions options;
        options.showWindows = show;
        // No print server here: the box that says so is the printer tests' business.
        options.announcePrinters = false;
        app_->start(static_cast<int>(argv.size()), argv.data(), options);
        QCoreApplication::processEvents();
    }

    std::string dataFolder() const { return root_ + "/home/.local/share/QORVA/Buffer"; }
    // The temporary folder all running copies share; each copy works in a folder of its own
    // inside it (ICRApp::tempFolder()).
    std::string tempFolder() const {
        return root_ + "/run/QORVA-" + std::to_string(::getuid()) + "/Buffer";
    }
    std::string logText() const { return readWholeFile(dataFolder() + "/Buffer.log").value_or(""); }
    int logCount(std::string_view words) const {
        const std::string text = logText();
        int n = 0;
        for (std::size_t at = text.find(words); at != std::string::npos;
             at = text.find(words, at + 1))
            ++n;
        return n;
    }

    ICRApp* app_ = nullptr;
    std::string root_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace qorva::test
