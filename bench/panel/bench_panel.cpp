// One step of the calculation panel's pH slider, as a drag delivers it: slider position, field,
// edit, recalculation, panel refresh, the entry's copy of the record and the window title. The
// baseline in the same run is the bare recipe arithmetic of that step (Tris, the same two pH
// values), so the figure to read is the ratio: what the panel adds on top of the chemistry. The
// goal is a step well under 0.5 ms.
//
// A program of its own, because the panel needs the program's application object and the other
// benchmarks make a plain one.

#include "bench/bench_app.h"
#include "chem/recipe.h"
#include "ui/icr_app.h"
#include "ui/win_buffer.h"

#include <QLineEdit>
#include <QSlider>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTris = 15;

using qorva::bench::Home;

void BM_RecipeArithmetic(benchmark::State& state) {
    qorva::RecipeInputs in = qorva::recipeInputsFor(*qorva::bufferSystem(kTris));
    in.temperature = 24.0;
    in.concentration = 1.0;
    in.volume = 1000.0;
    in.stock1 = in.stock2 = 3.0;
    bool low = false;
    for (auto _ : state) {
        in.pH = (low = !low) ? 7.70 : 8.40;
        benchmark::DoNotOptimize(qorva::recipe(in));
    }
}
BENCHMARK(BM_RecipeArithmetic);

// A started application with one Tris buffer shown in a panel.
struct Scene {
    Scene() {
        const char* argv[] = {"qorva-buffer"};
        qorva::ICRApp::StartOptions options;
        options.showWindows = false;
        app->start(1, argv, options);
        app->project().addEntry("Buffer 1", kTris);
        panel.resize(820, 560);
        panel.show();
        panel.onNotify(qorva::Notify::ContentChanged, nullptr);
    }
    ~Scene() { app->finish(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Home home;
    qorva::ICRApp* app = qorva::ICRApp::instance();
    qorva::WinBuffer panel{*app};
};

void sliderSteps(benchmark::State& state, bool paint) {
    Scene scene;
    QSlider* slider = scene.panel.slider(qorva::WinBuffer::kRowPh);
    bool low = false;
    for (auto _ : state) {
        // Far enough apart that every step changes the pH.
        slider->setSliderPosition((low = !low) ? 32 : 67);
        if (paint)
            scene.panel.repaint();
    }
    if (scene.panel.edit(qorva::WinBuffer::kRowPh)->text().isEmpty())
        state.SkipWithError("the panel did not follow the slider");
}

void BM_PanelSliderStep(benchmark::State& state) {
    sliderSteps(state, false);
}
BENCHMARK(BM_PanelSliderStep);

// The same step with the panel drawn at once, as the screen would show it.
void BM_PanelSliderStepPainted(benchmark::State& state) {
    sliderSteps(state, true);
}
BENCHMARK(BM_PanelSliderStepPainted);

} // namespace

int main(int argc, char** argv) {
    return qorva::bench::runWithApplication(argc, argv);
}
