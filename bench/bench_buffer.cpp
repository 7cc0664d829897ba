// What one slider step costs in a buffer: the input setter with its snapping and clamping, the
// reset recalculation and the rewrite of the record's text, against the bare recipe arithmetic
// for the same numbers. The ratio is the price of the record.

#include "chem/buffer.h"
#include "chem/recipe.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

namespace {

constexpr int kTris = 15;

// A drag across the Tris pH range, in steps of 0.05.
std::array<double, 40> makePhValues() {
    std::array<double, 40> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = 7.06 + 0.05 * static_cast<double>(i);
    }
    return values;
}

const std::array<double, 40> kPh = makePhValues();

void BM_BufferSetInputWithRecalculation(benchmark::State& state) {
    qorva::Buffer buffer;
    buffer.selectSystem(kTris);
    buffer.recalculate(true);
    std::size_t i = 0;
    for (auto _ : state) {
        qorva::Value v = buffer.setInput(qorva::Buffer::kPh, kPh[i++ % kPh.size()], true);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_BufferSetInputWithRecalculation);

void BM_BareRecipe(benchmark::State& state) {
    qorva::RecipeInputs in = qorva::recipeInputsFor(*qorva::bufferSystem(kTris));
    in.temperature = 24.0;
    in.concentration = 1.0;
    in.volume = 1000.0;
    in.stock1 = in.stock2 = 3.0;
    std::size_t i = 0;
    for (auto _ : state) {
        in.pH = kPh[i++ % kPh.size()];
        benchmark::DoNotOptimize(in);
        qorva::RecipeResult r = qorva::recipe(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BareRecipe);

} // namespace
