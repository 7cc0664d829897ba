// Cost of building a report: a 50-buffer recipe report drawn twice (the first pass counts the
// pages) with the second pass's pages written as files, read against writing the same pages as
// files alone. The drawing is what the ratio above 1 costs.

#include "bench_gui.h"
#include "chem/buffer.h"
#include "core/text.h"
#include "report/icr_report.h"
#include "report/layout_registry.h"
#include "report/page_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

qorva::ReportProject fiftyBuffers() {
    qorva::ReportProject project;
    project.props.set("name", "Fifty buffers");
    for (int i = 0; i < 50; ++i) {
        qorva::Buffer buffer;
        buffer.selectSystem(i % 21);
        buffer.setInput(qorva::Buffer::kVolume, 500 + i, false);
        buffer.recalculate(true);
        qorva::DProps entry;
        entry.set("name", qorva::format("Buffer %d", i + 1));
        entry.set("notes", "Store at 4 C. Discard after one month or when it turns cloudy.");
        entry.set("notes.active", "1");
        entry.set("active", "1");
        const qorva::DProps& record = buffer.record();
        for (int k = 0; k < record.count(); ++k)
            entry.setJoined("buffer.", *record.keyAt(k), *record.valueAt(k));
        project.buffers.push_back(entry);
    }
    return project;
}

struct Fixture {
    Fixture() {
        qorva::bench::ensureGuiApplication();
        registry.loadBuiltIn();
    }
    QTemporaryDir folder;
    qorva::LayoutRegistry registry;
    qorva::ReportProject project = fiftyBuffers();
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Build50BufferReport(benchmark::State& state) {
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        qorva::ICRReport report(f.folder.path().toStdString());
        report.setProject(&f.project);
        if (!report.setLayout(f.registry, "Base", true)) {
            state.SkipWithError("the report cannot be built");
            break;
        }
        pages = report.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Build50BufferReport)->Unit(benchmark::kMillisecond);

// The baseline: the same pages, already drawn, only written as files the way the builder
// writes them.
void BM_Write50BufferReportPagesOnly(benchmark::State& state) {
    Fixture& f = fixture();
    qorva::ICRReport report(f.folder.path().toStdString());
    report.setProject(&f.project);
    report.setLayout(f.registry, "Base", true);
    std::vector<QImage> pages;
    for (int p = 0; p < report.pageCount(); ++p)
        pages.push_back(report.pageImage(p));
    const std::string path = QDir(f.folder.path()).filePath(QStringLiteral("page")).toStdString();
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QImage& page : pages) {
            ::unlink(path.c_str());
            qorva::writePageFile(path, page);
            bytes += static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
        }
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes.per.page"] =
        pages.empty() ? 0 : bytes / static_cast<double>(pages.size());
}
BENCHMARK(BM_Write50BufferReportPagesOnly)->Unit(benchmark::kMillisecond);

} // namespace
