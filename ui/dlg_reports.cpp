/*
 * Runs the reports window: it fills the layout, colour and printer lists from the registry, the
 * report and the printer list, passes the controls panel's commands on to the report builder, and
 * shows the built pages in the page view. Choosing a layout or a colour mode stores the choice in
 * the settings, sets it on the report and calls rebuild. rebuild runs build, then refresh (which
 * goes back to page 1), then showBuildError on failure. Every page or fit change ends in
 * updateStates, which enables the buttons from the page count, the printers and the save choices.
 * Moves, resizes and closing write the geometry to "position.reports", but only once the
 * constructor has placed the window.
 */
#include "ui/dlg_reports.h"

#include "core/text.h"
#include "core/translations.h"
#include "report/icr_layout.h"
#include "report/icr_report.h"
#include "report/image_file.h"
#include "report/layout_registry.h"
#include "report/named_colours.h"
#include "report/printer_list.h"
#include "ui/busy_period.h"
#include "ui/dlg_labels_data.h"
#include "ui/dlg_open_file.h"
#include "ui/dlg_reports_controls.h"
#include "ui/dlg_reports_view.h"
#include "ui/dlg_startup.h"
#include "ui/edit_text.h"
#include "ui/icr_app.h"
#include "ui/kit/ic_button.h"
#include "ui/window_placement.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace qorva {

namespace {

// The size used when "position.reports" is missing or its placement cannot be applied.
constexpr QSize kDefaultSize(900, 860);

// The image filters of the save dialog, in the order their index names them.
constexpr const char* kImageFilters[] = {"JPEG files (*.jpg)", "GIF files (*.gif)",
                                         "TIFF files (*.tiff)", "PNG files (*.png)",
                                         "Bitmap files (*.bmp)"};
// Indexed by the filter index the save dialog hands back, so it must match kImageFilters entry for
// entry: filter 3 gives "png".
constexpr const char* kFilterExtensions[] = {"jpg", "gif", "tiff", "png", "bmp"};

// A case-blind suffix test; a suffix longer than the text gives false before substr is reached, so
// substr never runs out of range.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Who mixed the buffers and when, as the settings hold them; "labels.today" = 1 dates the
// labels the day they are made.
LabelData labelsFromSettings(ICRApp& app) {
    LabelData data;
    data.author = app.properties().value("labels.author");
    // Any labels.today value other than "1", an absent one included, uses the stored labels.date
    // text as it is.
    data.date = app.properties().value("labels.today") == "1"
                    ? DlgLabelsData::todayText()
                    : app.properties().value("labels.date");
    return data;
}

// The caption of this window's message boxes comes from the application's messages, not from the
// dialog's own section.
UString reportsCaption(ICRApp& app) {
    return Translations::text(app.messages(), "report.title", "Reports");
}

} // namespace

// The lists are filled and the stored placement applied before placed_ is set, so the geometry
// changes made while constructing are not written back; the pages themselves appear only when
// refresh is called.
DlgReports::DlgReports(ICRApp& app, ICRReport& report, const LayoutRegistry& registry,
                       const PrinterList& printers, QWidget* parent)
    : QDialog(parent)
    , app_(app)
    , report_(report)
    , registry_(registry)
    , printers_(printers) {
    setObjectName(QStringLiteral("DlgReports"));
    // texts_ must be filled before the first text() call, because the title, the panel and the
    // list entries all read from it.
    app_.translations().sectionFor(kSection, texts_);
    setWindowTitle(qtext(text("title", "Reports")));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    controls_ = new DlgReportsControls(texts_, app_.fonts(), this);
    view_ = new DlgReportsView(this);
    // One colour serves both the panel and the view, and the panel also picks its text colour from
    // it.
    const QColor back = namedColour("report.back");
    controls_->setColours(back);
    view_->setBackground(back);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls_);
    layout->addWidget(view_, 1);

    // The panel reports presses as (panel, id); the panel id is ignored because only this panel is
    // connected here.
    connect(controls_, &ICPanel::command, this, [this](int /*panel*/, int id) {
        switch (id) {
        case DlgReportsControls::kClose:
            reject();
            break;
        case DlgReportsControls::kPrint:
            print();
            break;
        case DlgReportsControls::kSave:
            popUpSave();
            break;
        case DlgReportsControls::kFitWindow:
            // setFit relays and rescales the current page; updateStates then refreshes the page
            // label and the buttons.
            view_->setFit(DlgReportsView::Fit::Window);
            updateStates();
            break;
        case DlgReportsControls::kFitWidth:
            view_->setFit(DlgReportsView::Fit::Width);
            updateStates();
            break;
        case DlgReportsControls::kPrev:
            // The view clamps the index, so Previous on the first page and Next on the last page
            // stay where they are.
            showPage(page() - 1);
            break;
        case DlgReportsControls::kNext:
            showPage(page() + 1);
            break;
        case DlgReportsControls::kProps:
            editProperties();
            break;
        default:
            break;
        }
    });
    // The panel forwards only the lists' activated signals, so the current indexes set in
    // fillLists trigger no rebuild.
    connect(controls_, &DlgReportsControls::layoutChosen, this, &DlgReports::chooseLayout);
    connect(controls_, &DlgReportsControls::coloursChosen, this, &DlgReports::chooseColours);
    connect(controls_, &DlgReportsControls::printerChosen, this, &DlgReports::choosePrinter);

    fillLists();
    const std::optional<WindowPlacement> placement =
        WindowPlacement::fromText(app_.properties().value("position.reports"));
    // An unreadable stored text, or one that cannot be applied, falls back to kDefaultSize.
    if (!placement || !placement->applyGeometry(*this))
        resize(kDefaultSize);
    placed_ = true;
    updateStates();
}

DlgReports::~DlgReports() = default;

UString DlgReports::text(std::string_view key, std::string_view builtin) const {
    return Translations::text(texts_, key, builtin);
}

// Worked cases with three layouts installed: "2" gives 2, while "5", "-1", "2x" and "" give 0.
// Every case except the empty one also logs a warning.
int DlgReports::storedLayout(ICRApp& app, const LayoutRegistry& registry) {
    const UString stored = trim(app.properties().value("report.layout"));
    if (stored.empty())
        return 0;
    char* end = nullptr;
    // strtol sets errno only on trouble such as overflow, so errno is cleared first; a value too
    // large for long gives ERANGE and falls back to 0.
    errno = 0;
    const long index = std::strtol(stored.c_str(), &end, 10);
    // end == start rejects text with no digits, and *end != '\0' rejects trailing text such as
    // "2x"; trim has already removed surrounding blanks.
    if (errno != 0 || end == stored.c_str() || *end != '\0' || index < 0 ||
        static_cast<std::size_t>(index) >= registry.count()) {
        // A layout file that was removed must not lock the reports out.
        app.log().log("WRN >> ", format("The stored report layout %s is not installed; the first "
                                        "layout is used",
                                        stored.c_str()));
        return 0;
    }
    return static_cast<int>(index);
}

bool DlgReports::build(ICRApp& app, ICRReport& report) {
    // progress may be null, so every use below checks it; the busy period lasts for the whole
    // build.
    BusyPeriod busy(app);
    const std::unique_ptr<DlgStartup> progress = app.progressWindow(
        Translations::text(app.messages(), "report.building", "Building Report"));
    report.setLabelData(labelsFromSettings(app));
    // The callback captures the local progress pointer by reference, so it is replaced with an
    // empty one right after the build, before progress goes out of scope.
    report.setProgress([&progress](const UString& status) {
        if (progress)
            progress->setStatus(status);
    });
    // A build that reports success but made zero pages still counts as failed; showBuildError then
    // words it as "The report has no pages".
    const bool built = report.build() && report.pageCount() > 0;
    report.setProgress({});
    if (progress)
        progress->closeSplash();
    return built;
}

void DlgReports::showBuildError(ICRApp& app, const ICRReport& report, QWidget* owner) {
    DProps variables = app.variables();
    UString error = report.error().empty() ? UString("The report has no pages") : report.error();
    // Turns the literal backslash-r-backslash-n sequences in the builder's error into real line
    // breaks before the error goes into ${error.message}.
    replaceAll(error, "\\r\\n", "\r\n");
    variables.set("error.message", error);
    const MessageText m = app.translations().message(
        "report.error", "Report Generation Error. \\r\\n${error.message}", variables,
        reportsCaption(app));
    // The stop box writes the text to the log.
    app.messageBox(m.text, UPrompts::Buttons::Ok, UPrompts::Icon::Stop, m.caption, owner);
}

void DlgReports::fillLists() {
    QComboBox* layouts = controls_->layouts();
    layouts->clear();
    int current = 0;
    // Each layout shows through the key "layout.<name in lower case>", with the name itself as the
    // fallback, so layout "Labels" looks up "layout.labels". The selected entry is the one whose
    // pointer equals the report's layout, else entry 0.
    for (std::size_t i = 0; i < registry_.count(); ++i) {
        const ICRLayout* layout = registry_.at(i);
        const UString name = layout->name();
        UString key = "layout." + name;
        for (char& c : key)
            c = asciiLower(c);
        layouts->addItem(qtext(text(key, name)));
        if (layout == report_.layout())
            current = static_cast<int>(i);
    }
    layouts->setCurrentIndex(current);
    // The colour list's index is the report's colour-mode value, matching the order Automatic,
    // Color, Monochrome in which the panel added them.
    controls_->colours()->setCurrentIndex(static_cast<int>(report_.colourMode()));

    QComboBox* printers = controls_->printers();
    printers->clear();
    for (const PrinterInfo& printer : printers_.printers())
        printers->addItem(qtext(" " + printer.name));
    // A stored printer name that is not in the list selects the first printer.
    const int chosen = printers_.indexOf(app_.properties().value("printer"));
    printers->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

// Collects the page files of the builder's last build; with none, the view gets an empty list and
// paints only the background.
void DlgReports::refresh() {
    std::vector<UString> files;
    for (int i = 0; i < report_.pageCount(); ++i)
        files.push_back(report_.pagePath(i));
    view_->setPages(std::move(files), report_.pageSize());
    showPage(0);
}

bool DlgReports::rebuild() {
    // With no layout nothing is built and false is returned without a message.
    if (report_.layout() == nullptr)
        return false;
    // The old error is cleared, so a failure reported after this build is this build's own.
    report_.clearError();
    const bool built = build(app_, report_);
    // refresh runs before the error box, so the view behind the box already shows this build's
    // pages, or none.
    refresh();
    if (!built)
        showBuildError(app_, report_, this);
    return built;
}

void DlgReports::showPage(int index) {
    view_->showPage(index);
    updateStates();
}

int DlgReports::page() const {
    return view_->page();
}

int DlgReports::pageCount() const {
    return view_->pageCount();
}

void DlgReports::updateStates() {
    const int count = pageCount();
    const bool pages = count > 0;
    // The label is 1-based: index 2 of 5 pages shows "3 of 5"; with no pages it shows "0 of 0".
    controls_->setPage(pages ? page() + 1 : 0, count);
    const ICRLayout* layout = report_.layout();
    const auto enable = [this](DlgReportsControls::Id id, bool on) {
        if (ICButton* b = controls_->button(id))
            b->setEnabled(on);
    };
    enable(DlgReportsControls::kPrev, pages && page() > 0);
    // Next is enabled only before the last page, and Print only with a page and at least one
    // printer. Save needs at least one save choice, and Properties needs a layout with options,
    // whether or not there are pages.
    enable(DlgReportsControls::kNext, pages && page() < count - 1);
    enable(DlgReportsControls::kPrint, pages && printers_.count() > 0);
    enable(DlgReportsControls::kSave, pages && !saveChoices().empty());
    enable(DlgReportsControls::kFitWindow, pages);
    enable(DlgReportsControls::kFitWidth, pages);
    enable(DlgReportsControls::kProps, layout != nullptr && layout->hasOptions());
    controls_->printers()->setEnabled(printers_.count() > 0);
}

void DlgReports::chooseLayout(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= registry_.count())
        return;
    // Stored as decimal text, the form storedLayout reads back.
    app_.properties().set("report.layout", std::to_string(index));
    report_.setLayout(registry_.at(static_cast<std::size_t>(index)));
    rebuild();
}

void DlgReports::chooseColours(int index) {
    // Only the three entries of the colour list are accepted.
    if (index < 0 || index > 2)
        return;
    app_.properties().set("report.colors", std::to_string(index));
    report_.setColourMode(colourModeFrom(static_cast<long>(index)));
    rebuild();
}

void DlgReports::choosePrinter(int index) {
    // The null test skips any index the printer list does not resolve to a printer.
    if (const PrinterInfo* printer = printers_.at(index))
        app_.properties().set("printer", printer->name, true);
}

bool DlgReports::print() {
    // Printing uses the printer selected in the list, not the stored "printer" setting.
    const PrinterInfo* printer = printers_.at(controls_->printers()->currentIndex());
    if (printer == nullptr || pageCount() == 0)
        return false;
    bool printed = false;
    {
        // The busy period ends with the printing, before any warning box is shown.
        BusyPeriod busy(app_);
        printed = report_.print(*printer);
    }
    if (printed)
        return true;
    // The builder has logged why; the user is told, and nothing passes for printed.
    DProps variables = app_.variables();
    variables.set("error.message", report_.error());
    variables.set("printer", printer->name);
    const MessageText m = app_.translations().message(
        "report.print.error", "Cannot print the report on ${printer}.\\r\\n${error.message}",
        variables, reportsCaption(app_));
    app_.messageBox(m.text, UPrompts::Buttons::Ok, UPrompts::Icon::Warning, m.caption, this);
    return false;
}

bool DlgReports::editProperties() {
    ICRLayout* layout = report_.layout();
    if (layout == nullptr || !layout->hasOptions())
        return false;
    KeyValueFile& props = app_.properties();
    DProps tree;
    tree.set("name", props.value("labels.author"));
    tree.set("date", props.value("labels.date"));
    // "today" defaults to "0", so the dialog gets a definite value when the setting is absent.
    tree.set("today", props.value("labels.today", "0"));
    tree.set("user", props.value("user.name"));
    DProps texts;
    app_.translations().sectionFor(DlgLabelsData::kSection, texts);
    DlgLabelsData dialog(tree, texts, app_.fonts(), this);
    // The tree is written back only on OK. "user" is passed in but never saved; the rebuild
    // afterwards lets labelsFromSettings pick up the new values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    props.set("labels.author", tree.get("name"));
    props.set("labels.date", tree.get("date"));
    props.set("labels.today", tree.get("today"));
    rebuild();
    return true;
}

std::vector<std::pair<DlgReports::SaveKind, QString>> DlgReports::saveChoices() const {
    std::vector<std::pair<SaveKind, QString>> out;
    const ICRLayout* layout = report_.layout();
    if (layout == nullptr)
        return out;
    // A PDF holds the pages as they are drawn, like the images: the layouts that keep their
    // pages from HTML still offer it.
    const bool pages = layout->intProperty("hide.image") != 1;
    // The order is Image, HTML, PDF. Image and PDF both depend on "hide.image" not being 1, and
    // HTML on hidesHtml; a layout with hide.image = 1 that does not hide HTML offers only HTML.
    // Without a layout the list is empty, which disables Save.
    if (pages)
        out.emplace_back(SaveKind::Image, qtext(text("save.image", "Save as image")));
    if (!layout->hidesHtml())
        out.emplace_back(SaveKind::Html, qtext(text("save.html", "Save as HTML")));
    if (pages)
        out.emplace_back(SaveKind::Pdf, qtext(text("save.pdf", "Save as PDF")));
    return out;
}

void DlgReports::popUpSave() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("saveMenu"));
    for (const auto& [kind, caption] : saveChoices())
        menu.addAction(caption)->setData(static_cast<int>(kind));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != nullptr)
        save(static_cast<SaveKind>(chosen->data().toInt()));
}

// "scan" with filter 3 becomes "scan.png", while "scan.gif" is kept whatever the filter. A filter
// outside 0 to 4 falls back to jpg, so "scan" with filter 7 becomes "scan.jpg".
UString DlgReports::imageName(std::string_view chosen, int filter) {
    // A name the builder can already tell the image format of is kept as it is.
    if (!imageFormatOfPath(chosen).empty())
        return UString(chosen);
    if (filter < 0 || filter > 4)
        filter = 0;
    return UString(chosen) + "." + kFilterExtensions[filter];
}

UString DlgReports::htmlName(std::string_view chosen) {
    // The test looks at the letters alone, without a dot: "report.HTM" and "report.html" are kept,
    // and "report" becomes "report.html".
    if (endsWithNoCase(chosen, "htm") || endsWithNoCase(chosen, "html"))
        return UString(chosen);
    return UString(chosen) + ".html";
}

UString DlgReports::pdfName(std::string_view chosen) {
    // The case-blind test keeps "a.PDF" as it is; "a" becomes "a.pdf".
    return endsWithNoCase(chosen, ".pdf") ? UString(chosen) : UString(chosen) + ".pdf";
}

bool DlgReports::save(SaveKind kind) {
    // save is public, so it checks again that there are pages and that the kind is one saveChoices
    // offers, whoever calls it.
    if (pageCount() == 0)
        return false;
    const auto offered = saveChoices();
    if (std::none_of(offered.begin(), offered.end(),
                     [kind](const auto& choice) { return choice.first == kind; }))
        return false;
    UPrompts::FileRequest request;
    request.title = text("save.title", "Choose file name");
    int filter = 0;
    switch (kind) {
    case SaveKind::Image:
        request.filter = join({kImageFilters[0], kImageFilters[1], kImageFilters[2],
                               kImageFilters[3], kImageFilters[4]},
                              ";;");
        // Only image saves pass this pointer, so filter stays 0 for HTML and PDF; for images, its
        // value after the dialog chooses the extension in imageName.
        request.chosenFilter = &filter;
        break;
    case SaveKind::Html:
        request.filter = "HTML files (*.htm *.html)";
        break;
    case SaveKind::Pdf:
        request.filter = "PDF files (*.pdf)";
        break;
    }
    const std::optional<UString> chosen = app_.prompts().saveFileName(this, request);
    // An empty name is treated like a cancel.
    if (!chosen || chosen->empty())
        return false;
    DProps options;
    bool saved = false;
    UString file;
    {
        BusyPeriod busy(app_);
        switch (kind) {
        case SaveKind::Image:
            file = imageName(*chosen, filter);
            options.set("file", file);
            saved = report_.saveImages(options);
            break;
        case SaveKind::Html:
            file = htmlName(*chosen);
            options.set("file", file);
            saved = report_.saveHtml(options);
            if (saved)
                app_.log().log(std::nullopt, "Report is saved to html file " + file);
            break;
        case SaveKind::Pdf:
            file = pdfName(*chosen);
            options.set("file", file);
            saved = report_.savePdf(options);
            break;
        }
    }
    if (!saved) {
        saveFailed();
        return false;
    }
    DProps tree;
    tree.set("file", file);
    // After a successful save, the open-file dialog is offered for the saved file.
    DlgOpenFile::run(app_, tree, this);
    return true;
}

void DlgReports::saveFailed() {
    UString message = text("save.error", "Cannot save file");
    // The reason comes from the "error" entry of report_.result(), not from report_.error(); when
    // present it is added in parentheses, as in "Cannot save file (disk full)".
    const UString why = report_.result().get("error");
    if (!why.empty())
        message += " (" + why + ")";
    app_.messageBox(message, UPrompts::Buttons::Ok, UPrompts::Icon::Warning, reportsCaption(app_),
                    this);
}

void DlgReports::rememberPlacement() {
    // Skipped before the constructor has finished and while the window is hidden, so neither the
    // construction-time sizes nor a hidden window's geometry reach the settings.
    if (!placed_ || !isVisible())
        return;
    const std::optional<WindowPlacement> previous =
        WindowPlacement::fromText(app_.properties().value("position.reports"));
    app_.properties().set("position.reports", WindowPlacement::of(*this, previous).toText());
}

void DlgReports::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    rememberPlacement();
}

void DlgReports::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    rememberPlacement();
}

void DlgReports::keyPressEvent(QKeyEvent* e) {
    // Page Down and Page Up go through showPage, which clamps at both ends; every other key goes
    // to QDialog, so Escape still closes the window.
    switch (e->key()) {
    case Qt::Key_PageDown:
        showPage(page() + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page() - 1);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void DlgReports::done(int result) {
    // The geometry is saved before QDialog::done hides the window, because rememberPlacement does
    // nothing once the window is not visible.
    rememberPlacement();
    QDialog::done(result);
}

} // namespace qorva
