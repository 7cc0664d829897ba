// Cost of one recalculation, which runs at every step of a slider drag. The baseline is one
// pass of the pKa iteration's arithmetic (one ionic strength with its power, one correction
// with its square root); the iteration and the full recipe are read as multiples of it.

#include "chem/recipe.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

namespace {

using qorva::RecipeInputs;

// Inputs spread over every row, the pH range, temperatures and concentrations, so nothing is
// constant and the iteration's pass count varies as it does in use.
std::array<RecipeInputs, 256> makeInputs() {
    std::array<RecipeInputs, 256> inputs{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const int row = static_cast<int>(i % qorva::kSystemCount);
        RecipeInputs in = qorva::recipeInputsFor(*qorva::bufferSystem(row));
        in.pH = in.pKa25 - 1.0 + 2.0 * static_cast<double>((i * 7) % 41) / 40.0;
        in.temperature = static_cast<double>((i * 13) % 61);
        in.concentration = 0.005 + 1.995 * static_cast<double>((i * 11) % 37) / 36.0;
        in.volume = 1000.0;
        in.stock1 = in.stock2 = 5.0;
        inputs[i] = in;
    }
    return inputs;
}

const std::array<RecipeInputs, 256> kInputs = makeInputs();

void BM_OnePass(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const RecipeInputs& in = kInputs[i++ & 255];
        const double strength = qorva::ionicStrength(in.pH, in.pKa25, in.charge, in.concentration);
        double pKa = qorva::ionicCorrectedPka(in.pKa25, 0.5, in.charge, strength);
        benchmark::DoNotOptimize(pKa);
    }
}
BENCHMARK(BM_OnePass);

void BM_EffectivePka(benchmark::State& state) {
    std::size_t i = 0;
    long passes = 0;
    for (auto _ : state) {
        const RecipeInputs& in = kInputs[i++ & 255];
        qorva::EffectivePka e =
            qorva::effectivePka(in.pKa25, in.temperature, in.charge, in.concentration, in.pH);
        passes += e.passes;
        benchmark::DoNotOptimize(e);
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EffectivePka);

void BM_Recipe(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        qorva::RecipeResult r = qorva::recipe(kInputs[i++ & 255]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Recipe);

} // namespace
