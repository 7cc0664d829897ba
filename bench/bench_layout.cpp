// Cost of drawing one page of the recipe report, read against BM_PageFillAndBmp (bench_report.cpp,
// same program and run): filling the blank A4 page bitmap and writing it as BMP, which every page
// costs anyway. Drawing the first page of a 50-buffer project with the shipped "Base" layout
// (title, buffer headers, three tables per buffer, fit tests, page number) is a multiple of it.

#include "bench_gui.h"
#include "chem/buffer.h"
#include "core/text.h"
#include "report/font_substitutions.h"
#include "report/icr_layout.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace {

qorva::ReportProject project(int buffers) {
    static constexpr int kSystems[] = {15, 14, 10, 5, 12};
    qorva::ReportProject p;
    p.props.set("name", "Benchmark project");
    p.props.set("desc", "Fifty buffers");
    for (int i = 0; i < buffers; ++i) {
        qorva::Buffer buffer;
        buffer.selectSystem(kSystems[i % 5]);
        buffer.recalculate(true);
        qorva::DProps entry;
        entry.set("name", qorva::format("Buffer %d", i + 1));
        entry.set("comment", "Prepared fresh every week.");
        entry.set("comment.active", "1");
        entry.set("notes", "Filter through 0.22 um and keep at 4 C. Check the pH before use.");
        entry.set("notes.active", "1");
        const qorva::DProps& record = buffer.record();
        for (int k = 0; k < record.count(); ++k) {
            entry.setJoined("buffer.", *record.keyAt(k), *record.valueAt(k));
        }
        p.buffers.push_back(entry);
    }
    return p;
}

void BM_LayoutRecipeFirstPage50Buffers(benchmark::State& state) {
    qorva::bench::ensureGuiApplication();
    qorva::LayoutRegistry registry;
    registry.loadBuiltIn();
    qorva::ICRLayout* layout = registry.byName("Base");
    if (layout == nullptr || !layout->prepare()) {
        state.SkipWithError("no Base layout");
        return;
    }
    const qorva::ReportProject p = project(50);
    layout->setProject(&p);
    QImage page(qorva::bench::kPageWidth, qorva::bench::kPageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        const bool more = layout->drawPage(&painter, 0, false);
        benchmark::DoNotOptimize(more);
    }
}
BENCHMARK(BM_LayoutRecipeFirstPage50Buffers)->Unit(benchmark::kMillisecond);

} // namespace
