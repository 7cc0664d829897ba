#pragma once

// The reports window: the report of the open project page by page, with the choice of layout,
// colours and printer, the fit modes, the page buttons, printing, the layout's properties and
// saving as images, HTML or PDF. The controls panel (DlgReportsControls) sits on top, the page
// view (DlgReportsView) below. Building, printing and saving are the report builder's
// (ICRReport); the window only asks for them and shows the outcome.
//
// Use (ICRApp::showReports does this):
//     DlgReports window(app, report, registry, printers, app.mainWindow());
//     window.refresh();       // the pages of the build that was made before opening
//     window.exec();

#include "core/dprops.h"
#include "core/ustring.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace qorva {

class DlgReportsControls;
class DlgReportsView;
class ICRApp;
class ICRReport;
class LayoutRegistry;
class PrinterList;
class ICRLayout;

class DlgReports : public QDialog {
public:
    static constexpr std::string_view kSection = "dialog.reports";
    enum class SaveKind { Image, Html, Pdf };

    DlgReports(ICRApp& app, ICRReport& report, const LayoutRegistry& registry,
               const PrinterList& printers, QWidget* parent = nullptr);
    ~DlgReports() override;

    // The "report.layout" setting as an index of the registry: 0 when absent, unreadable or
    // beyond the layouts there are.
    static int storedLayout(ICRApp& app, const LayoutRegistry& registry);
    // Builds the report with the progress window and a busy period; false when no page was made
    // ("report.error" is the caller's to show).
    static bool build(ICRApp& app, ICRReport& report);
    // Shows "report.error" for the builder's error and logs it.
    static void showBuildError(ICRApp& app, const ICRReport& report, QWidget* owner);

    // Shows the pages of the builder's last build from the first page; only the background
    // without pages (and then nothing is offered for printing or saving).
    void refresh();
    // Builds again (after a change of layout, colours or label data) and shows page 1; false,
    // with "report.error" shown, when no page was made.
    bool rebuild();

    void showPage(int index);
    // 0-based index of the page shown.
    int page() const;
    int pageCount() const;

    // The actions of the lists and buttons.
    void chooseLayout(int index);
    void chooseColours(int index);
    void choosePrinter(int index);
    bool print();
    bool editProperties();
    // The entries of the save pop-up in order, with their texts.
    std::vector<std::pair<SaveKind, QString>> saveChoices() const;
    // Asks for a file name and saves; false when cancelled or failed (the failure is shown).
    bool save(SaveKind kind);
    // The save pop-up at the mouse position.
    void popUpSave();

    // The name the image dialog's answer is saved under: unchanged with an image extension,
    // else with the extension of the chosen filter (0 jpg, 1 gif, 2 tiff, 3 png, 4 bmp).
    static UString imageName(std::string_view chosen, int filter);
    // HTML: ".html" appended unless the name ends in "htm" or "html". PDF: ".pdf" unless it has it.
    static UString htmlName(std::string_view chosen);
    static UString pdfName(std::string_view chosen);

    DlgReportsControls* controls() const { return controls_; }
    DlgReportsView* view() const { return view_; }

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;

private:
    UString text(std::string_view key, std::string_view builtin) const;
    void updateStates();
    void fillLists();
    void rememberPlacement();
    void saveFailed();

    ICRApp& app_;
    ICRReport& report_;
    const LayoutRegistry& registry_;
    const PrinterList& printers_;
    DProps texts_;
    DlgReportsControls* controls_ = nullptr;
    DlgReportsView* view_ = nullptr;
    bool placed_ = false;
};

} // namespace qorva
