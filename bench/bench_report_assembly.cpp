// Assembling the HTML report of a 5000-buffer project (and of 1000, to show the growth): collecting
// the active buffers from the document and writing every buffer's header and tables. The baseline
// reads the bytes of the same project file, so the ratio says how many file reads a report costs;
// collecting the buffers must grow with the number of buffers, not with its square.

#include "bench_gui.h"
#include "core/dprops.h"
#include "core/files.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"
#include "report/icr_layout.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// The project and its file, made once for all the cases of this file.
struct BigProject {
    qorva::DCSSolution document;
    std::string path;

    explicit BigProject(int buffers) {
        document.create("Screening plate", "Buffers of the pH screen\r\nPlate 1 to 52");
        for (int i = 0; i < buffers; ++i) {
            document.addEntry("Buffer " + std::to_string(i + 1), i % 21);
            qorva::DCSProject* entry = document.entryAt(i);
            entry->props().set("comment", "Well " + std::to_string(i % 96 + 1));
            entry->props().set("comment.active", "1");
            entry->setActive(i % 10 != 9); // one in ten left out of reports
        }
        std::string folder =
            (std::filesystem::temp_directory_path() / "qorva-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) != nullptr) {
            path = folder + "/screen.buff";
            qorva::ProjectFile::save(document, path);
        }
    }
    ~BigProject() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
    }
};

// One project per size, kept for all the cases.
const BigProject& bigProject(int buffers) {
    static std::map<int, std::unique_ptr<BigProject>> projects;
    std::unique_ptr<BigProject>& project = projects[buffers];
    if (!project) {
        project = std::make_unique<BigProject>(buffers);
    }
    return *project;
}

void BM_ReadProjectBytes(benchmark::State& state) {
    const BigProject& project = bigProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto bytes = qorva::readWholeFile(project.path);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadProjectBytes)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Collecting alone: the snapshot of the document's keys and active buffers.
void BM_CollectReportBuffers(benchmark::State& state) {
    const BigProject& big = bigProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const qorva::ReportProject project = qorva::reportProjectOf(big.document);
        benchmark::DoNotOptimize(project.buffers.data());
    }
}
BENCHMARK(BM_CollectReportBuffers)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReportHtml(benchmark::State& state) {
    qorva::bench::ensureGuiApplication();
    const BigProject& big = bigProject(static_cast<int>(state.range(0)));
    qorva::LayoutRegistry registry;
    registry.loadBuiltIn();
    qorva::ICRLayout* layout = registry.byName("Base");
    if (layout == nullptr || !layout->prepare()) {
        state.SkipWithError("no Base layout");
        return;
    }
    qorva::DProps options;
    options.set("format", "html");
    for (auto _ : state) {
        const qorva::ReportProject project = qorva::reportProjectOf(big.document);
        layout->setProject(&project);
        std::string html;
        layout->writeHtml(html, options);
        layout->setProject(nullptr);
        benchmark::DoNotOptimize(html.data());
    }
}
BENCHMARK(BM_ReportHtml)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
