#pragma once

// The report builder: turns a project and a layout into pages, and the pages into image files,
// one HTML document, a PDF or a print job.
//
// Use:
//     ICRReport report(app.tempFolder());                 // page files go to a subfolder of it
//     report.setColourMode(colourModeFrom(props.value("report.colors")));
//     report.setMessages(messagesSection);                 // "report.progress", ... (optional)
//     report.setLog([&](std::string_view line) { app.log().log(std::nullopt, line); });
//     report.setProgress([&](const UString& status) { splash.showStatus(status); });
//     report.setProject(&snapshot);                        // a ReportProject, not owned
//     report.setLabelData({author, date});                 // ${author}, ${date} of the labels
//     if (!report.setLayout(registry, "Base", true)) ...   // or setLayout(...) then build()
//     if (report.pageCount() == 0) show "report.error" with report.error()
//     QImage page = report.pageImage(0);                   // preview
//     DProps options; options.set("file", "/home/u/r.tif");
//     if (!report.saveImages(options)) show report.result().get("error")
//     report.saveHtml(options); report.savePdf(options);
//     report.print("office", printers);                    // printers: a PrinterList
//
// Builds are synchronous and cached by project content, layout, colour mode and label data, so
// switching back to an earlier layout or colour mode does not draw again. A build that fails
// part-way leaves no pages and is not cached.

#include "core/dprops.h"
#include "core/ustring.h"
#include "report/report_project.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace qorva {

class ICRLayout;
class LayoutRegistry;
class PrinterList;
struct PrinterInfo;

// The "report.colors" setting: automatic is colour on screen and in files, mono on paper.
enum class ColourMode { Automatic = 0, Colour = 1, Mono = 2 };

// The setting's text read as a mode; anything but 0, 1 and 2 is automatic.
ColourMode colourModeFrom(std::string_view setting);
ColourMode colourModeFrom(long value);

// Who mixed the buffers and when: the "author" and "date" of the label layout.
struct LabelData {
    UString author;
    UString date;
};

class ICRReport {
public:
    // A layout that has not ended by this page never will: the build stops with an error.
    static constexpr int kMaxPages = 1000;
    static constexpr int kDefaultJpegQuality = 85;

    using LogSink = std::function<void(std::string_view line)>;
    using Progress = std::function<void(const UString& status)>;

    // Page files are kept in a folder of this builder's own inside tempFolder (made on the first
    // build, removed with the builder). An empty tempFolder means the system's temporary folder.
    explicit ICRReport(std::string_view tempFolder = {});
    ~ICRReport();
    ICRReport(const ICRReport&) = delete;
    ICRReport& operator=(const ICRReport&) = delete;

    void setColourMode(ColourMode mode) { colourMode_ = mode; }
    ColourMode colourMode() const { return colourMode_; }
    // Pages for the preview and files are mono only in mono mode; paper is mono unless colour.
    bool screenMono() const { return colourMode_ == ColourMode::Mono; }
    bool paperMono() const { return colourMode_ != ColourMode::Colour; }

    // The "messages" section of the translations: "report.prepare", "report.progress" and the
    // texts of the errors. Without it the built-in English texts are used.
    void setMessages(const DProps& messages) { messages_ = messages; }
    void setLog(LogSink log) { log_ = std::move(log); }
    // Called with "Preparing report..." and then "Pass N, page P..." for every page drawn.
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // The project reported; not owned, it must outlive the builds. Null: nothing can be built.
    void setProject(const ReportProject* project) { project_ = project; }
    const ReportProject* project() const { return project_; }
    void setLabelData(const LabelData& data) { labels_ = data; }
    const LabelData& labelData() const { return labels_; }
    // Buffer headers are printed only while set (the reports window sets it).
    void setDescriptionFlag(bool on) { description_ = on; }

    // Prepares the layout (not owned) and, with build, builds at once. False for a null layout,
    // an empty or unknown name, a layout that cannot be prepared, or a failed build.
    bool setLayout(ICRLayout* layout, bool build = false);
    bool setLayout(const LayoutRegistry& registry, std::string_view name, bool build = false);
    ICRLayout* layout() const { return layout_; }

    // Draws the report twice (the first pass counts the pages so the second can print "Page n
    // of m") and keeps the second pass's pages as files (page_file.h). Returns true when pages were
    // made; on failure there are no pages and error() says why.
    bool build();
    bool built() const { return built_; }
    // What went wrong in the last build or output; empty when nothing did.
    const UString& error() const { return error_; }
    void clearError() { error_.clear(); }
    // Project, layout, colour, project content and label data: equal keys draw equal pages.
    UString cacheKey() const;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The file of page index (0-based); empty when out of range.
    UString pagePath(int index) const;
    // The page read back from its file; a null image when it cannot be read.
    QImage pageImage(int index) const;
    // The page bitmap: the layout's page in device units (A4: 2100 x 2970).
    QSize pageSize() const { return pageSize_; }
    QRect pageRect() const { return QRect(QPoint(0, 0), pageSize_); }
    // The folder the page files are in; empty before the first build.
    const UString& pageFolder() const { return folder_; }

    // The outcome of the last output: "file", "file.N" (each file written, from 1), "path",
    // "error", "id", "projects".
    const DProps& result() const { return result_; }

    // Every page as an image file named by options "file": the first page under that name, the
    // others as NAME.pageN.EXT. The extension (letter case ignored) picks the format: jpg/jpeg,
    // png, bmp, tif/tiff, gif. Option "quality" (JPEG, default 85).
    bool saveImages(const DProps& options);
    // The report as one HTML document (UTF-8) in options "file".
    bool saveHtml(const DProps& options);
    // The layout's HTML operation into out.
    bool writeHtml(UString& out);
    // The report as a PDF in options "file": one A4 page per report page, text kept as text.
    bool savePdf(const DProps& options);
    // Prints every page of the last build on the named printer of printers, each page mapped
    // onto the printable area, mono unless the colour mode is colour. False with error() set
    // when there are no pages, the printer is not usable or the job cannot be made or sent
    // (the queue refuses it, the server does not answer within 5 s to connect, 30 s to take
    // the job).
    bool print(std::string_view printerName, const PrinterList& printers);
    bool print(const PrinterInfo& printer);
    // The CUPS job id of the last successful print, 0 otherwise.
    int lastJob() const { return lastJob_; }

    // The image format an output name asks for ("jpeg", "png", "bmp", "tiff", "gif"), empty for
    // none of them.
    static UString imageFormatOf(std::string_view path);

private:
    struct CacheEntry;

    UString text(std::string_view key, std::string_view def) const;
    void log(std::string_view line) const;
    void progress(const UString& status) const;
    void fail(std::string_view message);
    bool ensureFolder();
    bool drawPasses(std::vector<UString>& files);
    void prepareLayout();
    void dropPages();
    // Draws every page again onto a paged device, page n onto its n-th sheet.
    bool drawPages(QPainter& painter, QPagedPaintDevice& device, const QRect& target, bool mono);

    UString tempRoot_;
    UString folder_;
    ColourMode colourMode_ = ColourMode::Automatic;
    DProps messages_;
    LogSink log_;
    Progress progress_;
    const ReportProject* project_ = nullptr;
    LabelData labels_;
    bool description_ = true;
    ICRLayout* layout_ = nullptr;
    bool built_ = false;
    UString error_;
    std::vector<UString> pages_;
    UString pagesKey_;
    QSize pageSize_;
    DProps result_;
    std::vector<std::unique_ptr<CacheEntry>> cache_;
    unsigned long long fileCounter_ = 0;
    int lastJob_ = 0;
};

} // namespace qorva
