// Growth of property-list filling with the number of keys. Reading a settings section and
// setting keys one by one both look every key up before it is added, so the cost per key must
// not grow with the list. Baselines in the same run: a copy of the settings text (for reading)
// and appending the same keys to a vector of strings (for setting). Each figure is read as a
// multiple of its baseline at the same size; the multiple should stay flat from small to large.

#include "core/dprops.h"
#include "core/dsettings.h"
#include "core/ustring.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Dotted keys in the style of the program's own ("group.7.key123"), with a capital now and then
// so letter case is exercised.
std::vector<UString> makeKeys(int n) {
    std::vector<UString> keys;
    keys.reserve(static_cast<std::size_t>(n));
    char buffer[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, i % 7 == 0 ? "Group.%d.Key%d" : "group.%d.key%d",
                      i % 97, i);
        keys.emplace_back(buffer);
    }
    return keys;
}

UString makeSettingsText(int n) {
    UString text = "[section]\r\n";
    for (const UString& key : makeKeys(n)) {
        text += key;
        text += "=value of ";
        text += key;
        text += "\r\n";
    }
    return text;
}

void BM_SettingsTextCopy(benchmark::State& state) {
    const UString text = makeSettingsText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        UString copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_SettingsRead(benchmark::State& state) {
    const UString text = makeSettingsText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qorva::DSettings settings;
        settings.read(text);
        benchmark::DoNotOptimize(settings.sectionCount());
    }
}

void BM_VectorAppend(benchmark::State& state) {
    const std::vector<UString> keys = makeKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<UString> out;
        for (const UString& key : keys) {
            out.push_back(key);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_PropsSet(benchmark::State& state) {
    const std::vector<UString> keys = makeKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qorva::DProps list;
        for (const UString& key : keys) {
            list.set(key, "value");
        }
        benchmark::DoNotOptimize(list.count());
    }
}

// Small sizes show what the common lists (tens to a few hundred keys) pay.
BENCHMARK(BM_SettingsTextCopy)->Arg(20)->Arg(200)->Arg(10000)->Arg(50000);
BENCHMARK(BM_SettingsRead)->Arg(20)->Arg(200)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VectorAppend)->Arg(20)->Arg(200)->Arg(10000)->Arg(50000);
BENCHMARK(BM_PropsSet)->Arg(20)->Arg(200)->Arg(10000)->Arg(50000);

} // namespace
