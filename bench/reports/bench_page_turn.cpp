// Turning a page in the reports window's page view: the next page shown and painted at the size
// "Fit to Window" gives it in a window of the default size. The baseline in the same run is
// drawing the already scaled page image alone onto a surface of the view's size, so the ratio
// reads what turning adds to a repaint. The goal is a turn under 16 ms (one frame).
//
// Two turns are measured: the usual one, where the page was read ahead while the user looked at
// the one before, and a cold one, where the page file is read and scaled on the spot.

#include "bench/bench_app.h"
#include "project/dcs_solution.h"
#include "report/icr_report.h"
#include "report/layout_registry.h"
#include "report/page_file.h"
#include "report/report_project.h"
#include "ui/dlg_reports_view.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kTris = 15;
constexpr int kBuffers = 13; // three pages of the recipe layout
const QSize kViewSize(900, 760);

// The recipe report of a project, built once, and a page view showing it.
struct Scene {
    Scene() {
        DCSSolution doc;
        doc.create("Bench", "");
        for (int i = 0; i < kBuffers; ++i)
            doc.addEntry("Buffer " + std::to_string(i + 1), kTris);
        project = qorva::reportProjectOf(doc);
        registry.loadBuiltIn();
        report = std::make_unique<qorva::ICRReport>(home.path);
        report->setProject(&project);
        report->setLayout(registry, "Base", true);
        for (int i = 0; i < report->pageCount(); ++i)
            files.push_back(report->pagePath(i));
        view.resize(kViewSize);
        view.show();
        view.setPages(files, report->pageSize());
    }
    using DCSSolution = qorva::DCSSolution;

    qorva::bench::Home home;
    qorva::ReportProject project;
    qorva::LayoutRegistry registry;
    std::unique_ptr<qorva::ICRReport> report;
    std::vector<UString> files;
    qorva::DlgReportsView view;
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_DrawShownPage(benchmark::State& state) {
    Scene& s = scene();
    const QImage page = s.view.shownImage();
    QImage surface(s.view.viewport()->size(), QImage::Format_RGB32);
    const QRect target = s.view.pageRect();
    for (auto _ : state) {
        QPainter p(&surface);
        p.fillRect(surface.rect(), QColor(240, 240, 240));
        p.drawImage(target, page);
        p.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_DrawShownPage)->Unit(benchmark::kMillisecond);

// The two halves of a cold turn.
void BM_ReadPageFile(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(qorva::readPageFile(s.files[1]));
}
BENCHMARK(BM_ReadPageFile)->Unit(benchmark::kMillisecond);

void BM_ScalePage(benchmark::State& state) {
    Scene& s = scene();
    const QImage page = qorva::readPageFile(s.files[1]);
    const QSize size = s.view.pageRect().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
BENCHMARK(BM_ScalePage)->Unit(benchmark::kMillisecond);

void turnPages(benchmark::State& state, bool readAhead) {
    Scene& s = scene();
    s.view.setReadAhead(readAhead);
    const int pages = s.view.pageCount();
    QImage surface(s.view.viewport()->size(), QImage::Format_RGB32);
    int page = 0;
    int step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // The user looks at a page for a while before the next turn: what was read ahead is
        // ready, and without reading ahead nothing of the next page is.
        if (readAhead)
            s.view.settle();
        else
            s.view.setPages(s.files, s.report->pageSize());
        // Forward to the last page, then back: always to a neighbour, as the page buttons go.
        if (page + step < 0 || page + step >= pages)
            step = -step;
        page = readAhead ? page + step : 1;
        state.ResumeTiming();
        s.view.showPage(page);
        // The view's own paint, as the window's repaint runs it.
        s.view.viewport()->render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    s.view.setReadAhead(true);
}

void BM_TurnPage(benchmark::State& state) {
    turnPages(state, true);
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMillisecond);

void BM_TurnPageCold(benchmark::State& state) {
    turnPages(state, false);
}
BENCHMARK(BM_TurnPageCold)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return qorva::bench::runWithApplication(argc, argv);
}
