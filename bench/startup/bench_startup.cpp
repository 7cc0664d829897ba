// Time from the start of the start-up to the shown main window, on the offscreen platform with
// no printers: a first start (which installs the resource files) and a later one.
//
// A program of its own, because the start-up needs the program's application object and the
// other benchmarks make a plain one.

#include "bench/bench_app.h"
#include "ui/icr_app.h"

#include <benchmark/benchmark.h>

namespace {

using qorva::bench::Home;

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
    return qorva::bench::runWithApplication(argc, argv);
}
