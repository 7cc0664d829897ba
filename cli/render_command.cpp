#include "cli/render_command.h"

#include "cli/arg_parser.h"
#include "core/dprops.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/translations.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"
#include "report/font_substitutions.h"
#include "report/icr_layout.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace qorva {

namespace {

constexpr std::string_view kRenderUsage =
    "usage: qorva-cli render FILE.buff --layout NAME [--mono] (--png DIR | --html FILE)\n"
    "         [--layout-dir DIR]   (layouts there replace the built-in ones of the same name)\n";

// No report comes near this; a page loop that does is a broken layout, not a long report.
constexpr int kMaxPages = 1000;
// Bitmaps beyond this side length are refused rather than allocated.
constexpr int kMaxPageSide = 20000;

int fail(std::ostream& err, std::string_view message) {
    err << "qorva-cli render: " << message << '\n';
    return kCliFailure;
}

int usageError(std::ostream& err, std::string_view message) {
    err << "qorva-cli render: " << message << '\n' << kRenderUsage;
    return 2;
}

// The Gui application object that fonts and painting need, made only when the caller has none.
// Without a display the offscreen platform serves.
class GuiScope {
public:
    GuiScope() {
        if (QGuiApplication::instance() == nullptr) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
            }
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
        setUpFontSubstitutions();
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "qorva-cli";
    static inline char* argv_[] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// A page lands in a folder the user named, where someone may have planted a link under the
// page's name: the link is replaced, never followed.
bool writePng(const QImage& image, const UString& path, int& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return false;
    }
    return writeFileAtomically(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error,
        Links::Replace);
}

int renderPages(ICRLayout& layout, const ReportProject& project, const RenderRequest& request,
                std::ostream& out, std::ostream& err) {
    const int width = layout.toDevice(layout.intProperty("draw.size.x"));
    const int height = layout.toDevice(layout.intProperty("draw.size.y"));
    if (width <= 0 || height <= 0 || width > kMaxPageSide || height > kMaxPageSide) {
        return fail(err, format("layout '%s' has an unusable page size %d x %d",
                                layout.name().c_str(), width, height));
    }
    if (!makeFolders(request.pngFolder)) {
        return fail(err, "cannot create folder " + request.pngFolder);
    }
    QImage page(width, height, QImage::Format_RGB32);
    if (page.isNull()) {
        return fail(err, "cannot make a page bitmap");
    }

    // The first pass learns the page count, so that the second can print "Page n of m".
    int pages = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        layout.setProject(&project);
        bool more = true;
        for (int p = 0; more; ++p) {
            if (p >= kMaxPages) {
                return fail(err, format("the report has more than %d pages", kMaxPages));
            }
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                more = layout.drawPage(&painter, p, request.mono);
            }
            if (pass == 2) {
                const UString path = joinPath(request.pngFolder, format("page%d.png", p + 1));
                int error = 0;
                if (!writePng(page, path, error)) {
                    return fail(err, "cannot write " + path +
                                         (error != 0 ? ": " + describeWriteError(error) : ""));
                }
                out << "file=" << path << '\n';
            }
            pages = p + 1;
        }
    }
    out << "pages=" << pages << '\n';
    return 0;
}

int renderHtml(ICRLayout& layout, const ReportProject& project, const RenderRequest& request,
               std::ostream& out, std::ostream& err) {
    if (layout.hidesHtml()) {
        return fail(err, "layout '" + layout.name() + "' has no HTML output");
    }
    layout.setProject(&project);
    DProps options;
    options.set("format", "html");
    options.set("mono", request.mono ? "1" : "0");
    UString html;
    if (!layout.writeHtml(html, options)) {
        return fail(err, "nothing to write");
    }
    int error = 0;
    if (writeTextFile(request.htmlFile, html, "utf-8", &error) == 0) {
        return fail(err, format("cannot create file %s (err=%d): %s", request.htmlFile.c_str(),
                                error, describeWriteError(error).c_str()));
    }
    out << "file=" << request.htmlFile << '\n' << "pages=1\n";
    return 0;
}

} // namespace

void loadLayouts(LayoutRegistry& registry, std::string_view folder) {
    registry.loadBuiltIn();
    if (!folder.empty()) {
        registry.load(folder);
    }
}

std::optional<ReportProject> loadReportProject(std::string_view path, UString& error) {
    if (pathKind(path) != PathKind::File) {
        error = "cannot open project file " + UString(path);
        return std::nullopt;
    }
    DCSSolution document;
    if (!ProjectFile::load(document, path)) {
        error = "cannot load project file " + UString(path);
        return std::nullopt;
    }
    return reportProjectOf(document);
}

int renderProject(const ReportProject& project, const LayoutRegistry& registry,
                  const RenderRequest& request, std::ostream& out, std::ostream& err) {
    ICRLayout* layout = registry.byName(request.layout);
    if (layout == nullptr) {
        UString known;
        for (std::size_t i = 0; i < registry.count(); ++i) {
            known += (i == 0 ? "" : ", ") + registry.at(i)->name();
        }
        return fail(err, "no layout named '" + request.layout + "' (layouts: " + known + ")");
    }
    GuiScope gui;
    // The report's words come from the program's own translation table.
    Translations translations;
    translations.load("en_US", {});
    ICRLayout::setHooks({[&translations](DProps& section) {
                             translations.sectionFor("reports", section);
                             return translations.localeCode();
                         },
                         {}});
    struct HooksReset {
        ~HooksReset() { ICRLayout::setHooks({}); }
    } hooksReset;
    if (!layout->prepare()) {
        return fail(err, "layout '" + request.layout + "' cannot be read");
    }
    layout->setDescriptionFlag(true);
    const int code = request.htmlFile.empty() ? renderPages(*layout, project, request, out, err)
                                              : renderHtml(*layout, project, request, out, err);
    layout->setProject(nullptr);
    return code;
}

int runRender(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // --mono is a switch; the option parser only knows options with values.
    RenderRequest request;
    std::vector<std::string_view> words;
    for (const std::string_view word : args) {
        if (word == "--mono") {
            request.mono = true;
        } else {
            words.push_back(word);
        }
    }
    static constexpr OptionSpec kOptions[] = {
        {"layout", true}, {"png", false}, {"html", false}, {"layout-dir", false}};
    ArgParser parser(kOptions);
    if (!parser.parse(words)) {
        return usageError(err, parser.error());
    }
    if (parser.helpRequested()) {
        out << kRenderUsage;
        return 0;
    }
    if (parser.positionals().size() != 1) {
        return usageError(err, "give exactly one project file");
    }
    const auto png = parser.value("png");
    const auto html = parser.value("html");
    if (png.has_value() == html.has_value()) {
        return usageError(err, "give either --png DIR or --html FILE");
    }
    request.layout = UString(*parser.value("layout"));
    request.pngFolder = UString(png.value_or(""));
    request.htmlFile = UString(html.value_or(""));
    if ((png && png->empty()) || (html && html->empty())) {
        return usageError(err, "the output path is empty");
    }

    UString error;
    const std::optional<ReportProject> project =
        loadReportProject(parser.positionals().front(), error);
    if (!project) {
        return fail(err, error);
    }
    LayoutRegistry registry;
    loadLayouts(registry, parser.value("layout-dir").value_or(""));
    return renderProject(*project, registry, request, out, err);
}

} // namespace qorva
