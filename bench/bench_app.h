#pragma once

// For the benchmark programs that need the program's own application object: a private home for
// its folders and a main() body that runs the benchmarks inside the application.

#include "ui/icr_app.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace qorva::bench {

// HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point into a fresh folder, removed again at the end.
struct Home {
    Home() {
        namespace fs = std::filesystem;
        std::string templ = (fs::temp_directory_path() / "qorva-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) != nullptr)
            path = templ;
        fs::create_directories(path + "/run");
        ::chmod((path + "/run").c_str(), 0700);
        ::setenv("HOME", path.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path + "/share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (path + "/run").c_str(), 1);
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    std::string path;
};

// Creates the application object (offscreen unless a platform was chosen) and runs the
// benchmarks the command line selects.
inline int runWithApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ICRApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qorva::bench
