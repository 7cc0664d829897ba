/*
 * Implements the render command: it parses the command's words, loads a project file and the
 * layout registry, builds the report and writes PNG pages, one HTML file or one PDF. runRender
 * checks the options and hands a RenderRequest to renderProject. renderProject finds the layout,
 * makes sure a Gui application exists and installs translation hooks for the report's words,
 * clearing them on every exit. It then dispatches to renderPages, renderHtml or renderPdf.
 * Failures print a "qorva-cli render:" line on err, and usage errors add the usage text.
 */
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
#include "report/icr_report.h"
#include "report/image_file.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace qorva {

namespace {

constexpr std::string_view kRenderUsage =
    "usage: qorva-cli render FILE.buff --layout NAME [--mono] (--png DIR | --html FILE | --pdf "
    "FILE)\n"
    "         [--layout-dir DIR]   (layouts there replace the built-in ones of the same name)\n";

int fail(std::ostream& err, std::string_view message) {
    err << "qorva-cli render: " << message << '\n';
    return kCliFailure;
}

// The builder's messages start with a capital; the command's own are lower case.
int failReport(std::ostream& err, const ICRReport& report) {
    // Only an ASCII capital in first place is lowered; for example "Cannot save" becomes "cannot
    // save".
    UString message = report.error();
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return fail(err, message);
}

int usageError(std::ostream& err, std::string_view message) {
    err << "qorva-cli render: " << message << '\n' << kRenderUsage;
    // 2 is the value of kCliUsageError.
    return 2;
}

// The Gui application object that fonts and painting need, made only when the caller has none.
// Without a display the offscreen platform serves.
class GuiScope {
public:
    GuiScope() {
        // An application object that already exists is reused, since a process may hold only one.
        if (QGuiApplication::instance() == nullptr) {
            // A platform already chosen in the environment is kept; only an unset one becomes
            // offscreen, so the command runs without a display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
            }
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
        // This runs whether the application object was made here or already existed.
        setUpFontSubstitutions();
    }

private:
    // These are static because QGuiApplication keeps references to argc and argv for its whole
    // life.
    static inline int argc_ = 1;
    static inline char name_[] = "qorva-cli";
    static inline char* argv_[] = {name_, nullptr};
    // Owns only an application made here; it is destroyed when the scope ends, and a caller's
    // application is left untouched.
    std::unique_ptr<QGuiApplication> app_;
};

int renderPages(ICRReport& report, const RenderRequest& request, std::ostream& out,
                std::ostream& err) {
    // The folder is created before any page is drawn.
    if (!makeFolders(request.pngFolder)) {
        return fail(err, "cannot create folder " + request.pngFolder);
    }
    for (int p = 0; p < report.pageCount(); ++p) {
        // Pages are numbered from 1: page index 0 is written to page1.png.
        const UString path = joinPath(request.pngFolder, format("page%d.png", p + 1));
        const std::optional<QByteArray> bytes = encodeImage(report.pageImage(p), "png");
        int error = 0;
        // When encoding fails, error stays 0, so the message carries no detail suffix.
        if (!bytes ||
            !writeFileAtomically(
                path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                &error, Links::Replace)) {
            return fail(err, "cannot write " + path +
                                 (error != 0 ? ": " + describeWriteError(error) : ""));
        }
        // Each file is reported as soon as it is written, so a later failure still lists the pages
        // already on disk.
        out << "file=" << path << '\n';
    }
    out << "pages=" << report.pageCount() << '\n';
    return 0;
}

int renderHtml(ICRReport& report, const RenderRequest& request, std::ostream& out,
               std::ostream& err) {
    // Checked before saving, so that a layout without HTML output gives a clear message.
    if (report.layout()->hidesHtml()) {
        return fail(err, "layout '" + report.layout()->name() + "' has no HTML output");
    }
    DProps options;
    options.set("file", request.htmlFile);
    if (!report.saveHtml(options)) {
        return failReport(err, report);
    }
    // HTML output is a single document, so pages is always 1 here.
    out << "file=" << request.htmlFile << '\n' << "pages=1\n";
    return 0;
}

int renderPdf(ICRReport& report, const RenderRequest& request, std::ostream& out,
              std::ostream& err) {
    DProps options;
    options.set("file", request.pdfFile);
    if (!report.savePdf(options)) {
        return failReport(err, report);
    }
    out << "file=" << request.pdfFile << '\n' << "pages=" << report.pageCount() << '\n';
    return 0;
}

} // namespace

void loadLayouts(LayoutRegistry& registry, std::string_view folder) {
    // Built-in layouts load first, so a folder's layouts with the same name replace them.
    registry.loadBuiltIn();
    if (!folder.empty()) {
        registry.load(folder);
    }
}

std::optional<ReportProject> loadReportProject(std::string_view path, UString& error) {
    // A path that is not a regular file is told apart from a file whose contents fail to load.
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
    // For an unknown name, the message lists the names of all registered layouts, separated by
    // commas.
    ICRLayout* layout = registry.byName(request.layout);
    if (layout == nullptr) {
        UString known;
        for (std::size_t i = 0; i < registry.count(); ++i) {
            known += (i == 0 ? "" : ", ") + registry.at(i)->name();
        }
        return fail(err, "no layout named '" + request.layout + "' (layouts: " + known + ")");
    }
    // Declared before the translations and the report, so fonts and painting are ready for them
    // and the application outlives both.
    GuiScope gui;
    // The report's words come from the program's own translation table.
    Translations translations;
    translations.load("en_US", {});
    // The hook captures translations by reference. hooksReset is declared later and so is
    // destroyed earlier, which clears the hook before translations goes away.
    ICRLayout::setHooks({[&translations](DProps& section) {
                             translations.sectionFor("reports", section);
                             return translations.localeCode();
                         },
                         {}});
    struct HooksReset {
        ~HooksReset() { ICRLayout::setHooks({}); }
    } hooksReset;
    // The page files live in a private folder of the system's temporary folder while the
    // command runs.
    ICRReport report;
    report.setColourMode(request.mono ? ColourMode::Mono : ColourMode::Colour);
    report.setDescriptionFlag(true);
    // The report keeps a pointer to project, which the caller owns and which outlives the report.
    report.setProject(&project);
    if (!report.setLayout(layout)) {
        return fail(err, "layout '" + request.layout + "' cannot be read");
    }
    // HTML is written from the layout alone; pages and PDF need the build.
    if (request.htmlFile.empty() && !report.build()) {
        return failReport(err, report);
    }
    if (!request.htmlFile.empty()) {
        return renderHtml(report, request, out, err);
    }
    // runRender allows exactly one output, so an empty pdfFile here means PNG pages.
    return request.pdfFile.empty() ? renderPages(report, request, out, err)
                                   : renderPdf(report, request, out, err);
}

int runRender(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // --mono is a switch; the option parser only knows options with values.
    RenderRequest request;
    // --mono is removed before parsing, wherever it appears among the words.
    std::vector<std::string_view> words;
    for (const std::string_view word : args) {
        if (word == "--mono") {
            request.mono = true;
        } else {
            words.push_back(word);
        }
    }
    // Layout is the only required option; the three outputs are checked below so that exactly one
    // is given.
    static constexpr OptionSpec kOptions[] = {
        {"layout", true}, {"png", false}, {"html", false}, {"pdf", false}, {"layout-dir", false}};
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
    const auto pdf = parser.value("pdf");
    // Counts the output options given; none, or for example --png together with --pdf, fails.
    if (int(png.has_value()) + int(html.has_value()) + int(pdf.has_value()) != 1) {
        return usageError(err, "give one of --png DIR, --html FILE or --pdf FILE");
    }
    // Layout is marked required in kOptions, so the successful parse is relied on to supply it.
    request.layout = UString(*parser.value("layout"));
    request.pngFolder = UString(png.value_or(""));
    request.htmlFile = UString(html.value_or(""));
    request.pdfFile = UString(pdf.value_or(""));
    // An output option with an empty value is refused, because an empty path is what marks an
    // output as not chosen.
    if ((png && png->empty()) || (html && html->empty()) || (pdf && pdf->empty())) {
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
