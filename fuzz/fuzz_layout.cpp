// Layout files come from the user's data folder and the program's folder: any bytes must make a
// layout that prepares, expands its drawing order and draws its pages without a crash, a hang
// or unbounded memory. Pages go to a small bitmap.

#include "report/icr_layout.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void ensureGui() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // kept for the whole run
}

const qorva::ReportProject& project() {
    static const qorva::ReportProject p = [] {
        qorva::ReportProject r;
        r.props.set("name", "Fuzz");
        r.props.set("desc", "a\\nb");
        for (const char* name : {"One", "Two", "Three"}) {
            qorva::DProps entry;
            entry.set("name", name);
            entry.set("comment", "comment");
            entry.set("comment.active", "1");
            entry.set("notes", "some notes\r\nand more");
            entry.set("notes.active", "1");
            entry.set("buffer.inp.vol", "100");
            r.buffers.push_back(entry);
        }
        return r;
    }();
    return p;
}

} // namespace

// Fontconfig keeps its caches until the process ends; those are not leaks of a layout.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensureGui();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qorva::ICRLayout probe;
    probe.readText(text);
    // Whatever the class says, both concrete layouts get to read the bytes.
    for (const char* type : {"solution.buffers", "solution.labels"}) {
        qorva::ICRLayout typed(probe);
        typed.setProperty("class", type);
        std::unique_ptr<qorva::ICRLayout> layout = qorva::LayoutRegistry::make(typed);
        if (!layout) {
            std::abort();
        }
        layout->prepare();
        layout->setProject(&project());
        QImage page(300, 400, QImage::Format_RGB32);
        // A layout may ask for many pages (a group of page breaks); each page must still end.
        int pages = 0;
        for (bool more = true; more && pages < 200; ++pages) {
            page.fill(Qt::white);
            QPainter painter(&page);
            more = layout->drawPage(&painter, pages, pages % 2 == 1);
        }
        qorva::DProps options;
        options.set("format", "html");
        UString html;
        layout->writeHtml(html, options);
    }
    return 0;
}
