// Cost of one report page's table work. The baseline is what every page costs anyway: filling
// the blank A4 page bitmap and writing it as BMP. Building, measuring and drawing a 50-row
// table on that page is read as a multiple of it.

#include "bench_gui.h"
#include "report/fonts.h"
#include "report/mtable.h"
#include "report/udraw.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// A4 at the shipped layout's units (0.1 mm) and drawing scale 1; tables get scale 2.
using qorva::bench::kPageHeight;
using qorva::bench::kPageWidth;

// Fonts and painting need a Gui application; the benchmark main makes none. It is left alive
// to the end of the process on purpose: Qt must not be torn down during static destruction.

const char* const kHead[] = {"Concentration (mol/l)", "Volume (ml)", "pH",
                             "Temperature of usage (C\u00B0)", "Ionic strength"};
const char* const kValues[] = {"0.050",  "100.0",     "7.40",     "25.0",
                               "0.0412", "Tris base", "Tris HCl", "mol/l"};

// Mostly one-line cells with a wrapped sentence in every fourth row, so the table fills most of
// the page and still fits on it.
void buildTable(qorva::MTable& table, const QFont& font) {
    qorva::StringTable attributes;
    attributes.add("scale", "2");
    table.setUp(attributes, "320,320,320,320,320", font);
    table.caption().setText(qorva::TText("To prepare Tris buffer"));
    for (const char* text : kHead) {
        qorva::TCell cell;
        cell.clear();
        cell.addText(qorva::TText(text), true);
        table.addHeadCell(cell);
    }
    for (int i = 0; i < 50 * 5; ++i) {
        const bool sentence = i % 20 == 19;
        qorva::TCell cell;
        cell.clear();
        cell.addText(
            qorva::TText(sentence ? "Check pH and correct it if necessary." : kValues[i % 8]),
            true);
        table.addDataCell(cell);
    }
}

void BM_PageFillAndBmp(benchmark::State& state) {
    qorva::bench::ensureGuiApplication();
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        page.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "BMP");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PageFillAndBmp)->Unit(benchmark::kMillisecond);

void BM_Table50RowsMeasureAndDraw(benchmark::State& state) {
    qorva::bench::ensureGuiApplication();
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QFont font = qorva::createFont("DejaVu Sans", -26);
    QPainter painter(&page);
    qorva::UDraw draw(&painter, QRect(0, 0, kPageWidth, kPageHeight));
    for (auto _ : state) {
        qorva::MTable table;
        buildTable(table, font);
        table.measure(draw);
        QRect box;
        if (table.draw(draw, 180, 100, &box)) {
            state.SkipWithError("the table does not fit on the page");
            break;
        }
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_Table50RowsMeasureAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
