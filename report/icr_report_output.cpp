// The report on paged devices: PDF files and print jobs. Both draw the layout again, vector text
// and all, rather than the page bitmaps of the preview.

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "report/icr_layout.h"
#include "report/icr_report.h"
#include "report/printer_list.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <cups/cups.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qorva {

namespace {

constexpr std::string_view kCreator = "QORVA Buffer";
// A print server that accepts and never answers must not hang the program.
constexpr int kConnectMs = 5000;
constexpr double kTransferSeconds = 30.0;

QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sends file to the queue as one job; its id, or 0 with reason set.
int submitJob(std::string_view printer, const UString& file, const UString& title,
              UString& reason) {
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectMs, nullptr);
    if (http == nullptr) {
        reason = "no print server answers at " + UString(cupsServer());
        return 0;
    }
    httpSetTimeout(http, kTransferSeconds, nullptr, nullptr);
    const int job =
        cupsPrintFile2(http, UString(printer).c_str(), file.c_str(), title.c_str(), 0, nullptr);
    if (job == 0)
        reason = UString(cupsLastErrorString());
    httpClose(http);
    return job;
}

} // namespace

bool ICRReport::drawPages(QPainter& painter, QPagedPaintDevice& device, const QRect& target,
                          bool mono) {
    layout_->setProject(project_);
    layout_->setProperty("author", labels_.author);
    layout_->setProperty("date", labels_.date);
    // The count of the last build, whatever ran on the layout since (an HTML document leaves
    // "pages" at 1).
    layout_->setProperty("pages", std::to_string(pageCount()));
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0 && !device.newPage()) {
            fail(format("Cannot start page %d", p + 1));
            return false;
        }
        painter.save();
        // One report page fills the target: the printable area of the sheet.
        painter.setWindow(pageRect());
        painter.setViewport(target);
        layout_->drawPage(&painter, p, mono);
        painter.restore();
    }
    return true;
}

bool ICRReport::savePdf(const DProps& options) {
    result_.clear();
    error_.clear();
    const UString file = options.get("file");
    if (pages_.empty() || layout_ == nullptr || project_ == nullptr) {
        fail("The report has no pages");
        return false;
    }
    if (cacheKey() != pagesKey_ && !build())
        return false;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(qstr(kCreator));
        pdf.setTitle(qstr(project_->props.get("name")));
        const bool portrait = pageSize_.height() >= pageSize_.width();
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            fail("Cannot start the PDF document");
            return false;
        }
        const bool ok =
            drawPages(painter, pdf, QRect(0, 0, pdf.width(), pdf.height()), screenMono());
        painter.end();
        if (!ok)
            return false;
    }
    int error = 0;
    if (file.empty() ||
        !writeFileAtomically(
            file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            &error)) {
        fail(format("Cannot create file %s (err=%d)", file.c_str(), error));
        log(error_);
        error_ += ": " + describeWriteError(error);
        result_.set("error", error_);
        return false;
    }
    result_.set("file", file);
    result_.set("file.1", file);
    log("Report saved to file " + file);
    return true;
}

bool ICRReport::print(std::string_view printerName, const PrinterList& printers) {
    const PrinterInfo* printer = printers.find(printerName);
    if (printer == nullptr) {
        result_.clear();
        lastJob_ = 0;
        fail("The printer '" + UString(printerName) + "' is not available");
        log("ERR >> Cannot print the report: " + error_);
        return false;
    }
    return print(*printer);
}

bool ICRReport::print(const PrinterInfo& printer) {
    result_.clear();
    error_.clear();
    lastJob_ = 0;
    if (pages_.empty() || layout_ == nullptr || project_ == nullptr) {
        fail("The report has no pages");
        return false;
    }
    const PrinterMetrics& m = printer.metrics;
    if (!m.usable()) {
        fail("The printer '" + printer.name + "' reports no usable page");
        log("ERR >> Cannot print the report: " + error_);
        return false;
    }
    if (cacheKey() != pagesKey_ && !build())
        return false;
    if (!ensureFolder()) {
        fail("Cannot create a folder for the print job in " + tempRoot_);
        return false;
    }
    // The job is drawn into a PDF document for the queue and sent with libcups within a bound.
    // QPrinter is not used for it: making one asks CUPS for the default printer with no time
    // limit (a server that never answers holds the program for minutes), and its hand-over to
    // CUPS drops the answer of the queue, so a refused job would pass for printed.
    const UString spool = joinPath(pageFolder(), format("job%llu.pdf", ++fileCounter_));
    {
        QPdfWriter device(qstr(spool));
        device.setResolution(static_cast<int>(std::lround(m.resolution)));
        device.setCreator(qstr(kCreator));
        device.setTitle(qstr(project_->props.get("name")));
        const bool portrait = pageSize_.height() >= pageSize_.width();
        const QPageSize sheet(QSizeF(m.paperWidthMm, m.paperHeightMm), QPageSize::Millimeter,
                              qstr(m.media), QPageSize::FuzzyMatch);
        const QMarginsF margins(m.marginLeftMm, m.marginTopMm, m.marginRightMm, m.marginBottomMm);
        // Only the printable area is drawn on: the page is mapped onto it.
        device.setPageLayout(QPageLayout(
            sheet, portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
            portrait ? margins
                     : QMarginsF(margins.top(), margins.right(), margins.bottom(), margins.left()),
            QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&device)) {
            fail("Cannot start the print job on '" + printer.name + "'");
            log("ERR >> Cannot print the report: " + error_);
            ::unlink(spool.c_str());
            return false;
        }
        const bool ok = drawPages(painter, device, painter.viewport(), paperMono());
        if (!painter.end() || !ok) {
            if (ok)
                fail("Cannot draw the print job for '" + printer.name + "'");
            log("ERR >> Cannot print the report: " + error_);
            ::unlink(spool.c_str());
            return false;
        }
    }
    UString reason;
    const UString title = project_->props.get("name").empty() ? UString("QORVA Buffer report")
                                                              : project_->props.get("name");
    const int job = submitJob(printer.name, spool, title, reason);
    ::unlink(spool.c_str());
    if (job == 0) {
        fail("The printer '" + printer.name + "' refused the job: " + reason);
        log("ERR >> Cannot print the report: " + error_);
        return false;
    }
    lastJob_ = job;
    result_.setInt("job", job);
    log(format("Report printed on %s (job %d, %d pages)", printer.name.c_str(), job, pageCount()));
    return true;
}

} // namespace qorva
