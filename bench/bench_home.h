#pragma once

// A private home for the benchmarks that start the program: HOME, XDG_DATA_HOME and
// XDG_RUNTIME_DIR point into a fresh folder, removed again at the end.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace qorva::bench {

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

} // namespace qorva::bench
