// Time from the start of the start-up to the shown main window, on the offscreen platform with
// no printers: a first start (which installs the resource files) and a later one.
//
// A program of its own, because the start-up needs the program's application object and the
// other benchmarks make a plain one.

#include "ui/icr_app.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A private home for the data folder and the temporary folder.
struct Home {
    Home() {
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
        fs::remove_all(path, ec);
    }
    std::string path;
};

void startOnce() {
    const char* argv[] = {"qorva-buffer"};
    qorva::ICRApp::instance()->start(1, argv);
}

void BM_FirstStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            const Home home;
            state.ResumeTiming();
            startOnce();
            state.PauseTiming();
            qorva::ICRApp::instance()->finish();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

void BM_LaterStart(benchmark::State& state) {
    const Home home;
    startOnce();
    qorva::ICRApp::instance()->finish();
    for (auto _ : state) {
        startOnce();
        state.PauseTiming();
        qorva::ICRApp::instance()->finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    qorva::ICRApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
