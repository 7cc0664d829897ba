// What saving and loading a 50-buffer project (and a file crafted against the name repair)
// costs beyond moving its bytes: the baselines
// write the same bytes through the same atomic writer and read them back with the same reader,
// so the ratios are the price of the model, the settings text and the buffer recalculation.

#include "core/files.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A private folder for the benchmark's files, removed at exit.
class ScratchFile {
public:
    ScratchFile() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "qorva-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) != nullptr)
            folder_ = templ;
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

qorva::DCSSolution fiftyBuffers() {
    qorva::DCSSolution doc;
    doc.create("Benchmark project", "Fifty buffers with descriptions\r\nand notes.");
    for (int i = 0; i < 50; ++i) {
        doc.addEntry("Buffer " + std::to_string(i + 1), i % 21);
        qorva::DProps& p = doc.entryAt(i)->props();
        p.set("comment", "Stock for run " + std::to_string(i) +
                             "; keep at 4 \xC2\xB0"
                             "C\r\nsecond line & more");
        p.set("notes", "Filter 0.22 \xC2\xB5m; check the pH after mixing.");
    }
    return doc;
}

void BM_SaveProject(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("p.buff");
    qorva::DCSSolution doc = fiftyBuffers();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qorva::ProjectFile::save(doc, path));
    }
}
BENCHMARK(BM_SaveProject);

void BM_WriteSameBytes(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("p.buff");
    const std::string bytes = qorva::ProjectFile::saveText(fiftyBuffers(), path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qorva::writeFileAtomically(path, bytes));
    }
}
BENCHMARK(BM_WriteSameBytes);

void BM_LoadProject(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("p.buff");
    qorva::DCSSolution saved = fiftyBuffers();
    qorva::ProjectFile::save(saved, path);
    for (auto _ : state) {
        qorva::DCSSolution doc;
        benchmark::DoNotOptimize(qorva::ProjectFile::load(doc, path));
    }
}
BENCHMARK(BM_LoadProject);

void BM_ReadSameBytes(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("p.buff");
    qorva::DCSSolution saved = fiftyBuffers();
    qorva::ProjectFile::save(saved, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qorva::readWholeFile(path));
    }
}
BENCHMARK(BM_ReadSameBytes);

} // namespace

namespace {

// A file made to hurt the name repair: one buffer whose name and block name are "<!--" repeated
// until the file has the given size.
std::string craftedNames(std::size_t size) {
    std::string markers;
    while (markers.size() * 2 < size)
        markers += "<!--";
    return qorva::ProjectFile::wrapBlock("\r\n[solution]\r\nname=Crafted\r\n", "#solution") +
           qorva::ProjectFile::wrapBlock(
               "\r\n[properties]\r\nbuffer.id=15\r\nname=" + markers + "\r\n", markers);
}

void BM_LoadCraftedNames(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("crafted.buff");
    qorva::writeFileAtomically(path, craftedNames(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        qorva::DCSSolution doc;
        benchmark::DoNotOptimize(qorva::ProjectFile::load(doc, path));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadCraftedNames)->Arg(1 << 20)->Arg(12 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadCraftedBytes(benchmark::State& state) {
    ScratchFile scratch;
    const std::string path = scratch.path("crafted.buff");
    qorva::writeFileAtomically(path, craftedNames(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qorva::readWholeFile(path));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReadCraftedBytes)->Arg(1 << 20)->Arg(12 << 20)->Unit(benchmark::kMillisecond);

} // namespace
