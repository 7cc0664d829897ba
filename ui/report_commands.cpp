/*
 * Runs the commands that open the report window and the settings dialog. showReports copies the
 * project, loads the layout files from the data folder, configures an ICRReport with the copy and
 * the stored layout, and builds it under a busy period before handing it to the reports dialog.
 * Each early exit ends the busy period before its message box waits for the user. showSettings
 * stores the user name and, only when the excluded printer list changed, stores the list,
 * enumerates the printers again under a progress window and then updates the main window.
 */
#include "core/text.h"
#include "report/icr_report.h"
#include "report/layout_registry.h"
#include "report/printer_list.h"
#include "report/report_project.h"
#include "ui/busy_period.h"
#include "ui/dlg_reports.h"
#include "ui/dlg_settings.h"
#include "ui/dlg_startup.h"
#include "ui/icr_app.h"
#include "ui/icr_window.h"

#include <memory>
#include <optional>

namespace qorva {

bool ICRApp::showReports() {
    // The busy period is held in an optional so every exit path can end it with reset() before
    // anything modal appears.
    std::optional<BusyPeriod> busy(std::in_place, *this);
    const UString caption = Translations::text(messages(), "report.title", "Reports");
    // A snapshot: the report never holds on to the live document while it draws.
    const ReportProject snapshot = reportProjectOf(project());
    if (snapshot.count() == 0) {
        busy.reset();
        const MessageText m =
            translations().message("buffer.inactive", "No Buffers selected.", variables(), caption);
        messageBox(m.text, UPrompts::Buttons::Ok, UPrompts::Icon::Information, m.caption);
        return false;
    }
    LayoutRegistry registry;
    const UString folder = dataPath("DATA");
    // A load result of zero is taken as no layouts found, which ends the command with a warning
    // naming the folder.
    if (registry.load(folder) == 0) {
        busy.reset();
        messageBox(format("No layout files found in %s", folder.c_str()), UPrompts::Buttons::Ok,
                   UPrompts::Icon::Warning, caption);
        return false;
    }
    ICRReport report(tempFolder());
    report.setMessages(messages());
    report.setLog([this](std::string_view line) { log().log(std::nullopt, line); });
    report.setProject(&snapshot);
    report.setDescriptionFlag(true);
    report.setColourMode(colourModeFrom(properties().value("report.colors")));
    // The index is the layout stored by the reports dialog, and a setLayout failure ends the
    // command with a warning.
    const int index = DlgReports::storedLayout(*this, registry);
    if (!report.setLayout(registry.at(static_cast<std::size_t>(index)))) {
        busy.reset();
        messageBox(format("No layout specified (%s)", folder.c_str()), UPrompts::Buttons::Ok,
                   UPrompts::Icon::Warning, caption);
        return false;
    }
    const bool built = DlgReports::build(*this, report);
    // The busy period ends before either the error dialog or the report window appears.
    busy.reset();
    if (!built) {
        DlgReports::showBuildError(*this, report, mainWindow());
        return false;
    }
    DlgReports window(*this, report, registry, printerList(), mainWindow());
    window.refresh();
    window.exec();
    return true;
}

bool ICRApp::showSettings() {
    DProps texts;
    translations().sectionFor(DlgSettings::kSection, texts);
    // The stored value is passed through split and join so it is in the same joined form as the
    // dialog's list it is compared with.
    const UString before = joinPrinterNames(splitPrinterNames(properties().value("excluded")));
    DlgSettings dialog(printerList().names(), before, properties().value("user.name"), texts,
                       fonts(), mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    properties().set("user.name", dialog.userName());
    const UString after = dialog.excludedList();
    // An unchanged list skips the enumeration; the user name has already been stored.
    if (after == before)
        return true;
    properties().set("excluded", after, true);
    {
        BusyPeriod busy(*this);
        const std::unique_ptr<DlgStartup> progress = progressWindow(kTitle);
        if (progress)
            progress->setStatus("Initialize printers...");
        enumeratePrinters(progress.get());
        if (progress)
            progress->closeSplash();
    }
    if (mainWindow() != nullptr) {
        mainWindow()->updateCommandStates();
        mainWindow()->notify(Notify::PrintersEnumerated);
    }
    return true;
}

} // namespace qorva
