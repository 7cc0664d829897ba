#pragma once

// The application object: the one QApplication of the program. It owns everything that lives as
// long as the program (folders, properties store, translations, named fonts, the log, the main
// window) and runs the start-up behind the splash window.

#include "core/dprops.h"
#include "core/key_value_file.h"
#include "core/string_table.h"
#include "core/translations.h"
#include "core/ulog.h"
#include "core/ustring.h"
#include "project/dcs_solution.h"
#include "project/recent_projects.h"
#include "report/tgdi_map.h"
#include "ui/notifications.h"
#include "ui/ulauncher.h"
#include "ui/uprompts.h"

#include <QApplication>
#include <QPixmap>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qorva {

class DlgStartup;
class ICRWindow;
class PrinterList;

struct AppStartOptions {
    // Tests run the whole start-up without putting windows on the screen.
    bool showWindows = true;
    // With windows shown, a start that finds no usable printer says so once the main window is
    // up. Tests of other things start without the box.
    bool announcePrinters = true;
};

class ICRApp : public QApplication {
public:
    static constexpr std::string_view kTitle = "QORVA Buffer";
    static constexpr std::string_view kLocaleCode = "en_US";
    static constexpr std::string_view kProjectExtension = "buff";

    using StartOptions = AppStartOptions;

    ICRApp(int& argc, char** argv);
    ~ICRApp() override;

    // The application object, or null when the QApplication is not an ICRApp.
    static ICRApp* instance();

    // The start-up: folders, translations, command line (the arguments after argv[0]), log,
    // temporary folder, properties, installation of the resource files, fonts and the main
    // window. Returns true; the program then runs its event loop. Running it again first ends
    // the previous run (finish()).
    bool start(int argc, const char* const* argv, const StartOptions& options = {});

    // The ending: deletes the main window, saves a changed properties store, removes this
    // copy's temporary folder, closes the log and returns to the state before start(). Also run by
    // the destructor.
    void finish();

    // The Exit command: runs the leave check (a No keeps everything as it is and answers false),
    // then saves the properties store, empties the temporary folder and, with closeWindows,
    // closes the main window; then ends the event loop with code.
    bool exitApp(int code, bool closeWindows);
    bool exiting() const;

    // The desktop session is about to end: with interaction allowed, the leave check is asked
    // and its answer returned (false asks the session manager to cancel the logout). Without
    // interaction nothing can be asked; the unsaved state is logged and true returned.
    bool commitSession(bool allowsInteraction);

    // Application events go to the main window first; then codes 1, 2 and 14 refresh the window
    // title (keeping the remembered changed state for 1) and code 20 brings the main window to
    // the front and applies the menu texts.
    void raiseEvent(AppEvent code, std::intptr_t a = 0, std::intptr_t b = 0);

    // The window title: "QORVA Buffer", then two blanks and the project's path when it has one,
    // then " *" while it is changed. With keepState the remembered changed state is kept and
    // nothing is appended. Every call lets the main window recompute its command states.
    void setWindowTitle(bool keepState);
    // The changed state the title last showed.
    bool titleShowsModified() const;
    // The File menu's recent-projects pop-up from recentProjects().
    void rebuildRecentMenu();
    // Menu captions and item texts from the translation section "menu".
    void applyMenuTexts();
    void showAbout();

    // A message box owned by owner (else the main window), caption "QORVA Buffer" unless given.
    // A box with the stop icon writes the text to the log as an error first.
    UPrompts::Answer messageBox(std::string_view text, UPrompts::Buttons buttons,
                                UPrompts::Icon icon, std::string_view caption = {},
                                QWidget* owner = nullptr);
    UPrompts& prompts() { return *prompts_; }
    // Replaces how questions are put to the user (tests answer them from a script).
    void setPrompts(std::unique_ptr<UPrompts> prompts);

    // Opens a file or folder with the desktop's program for it; when nothing can open it, says
    // so in a stop box that shows the path, and answers false.
    bool launch(std::string_view path, QWidget* owner = nullptr);
    ULauncher& launcher() { return *launcher_; }
    // Replaces how files are handed to the desktop (tests record the URLs instead).
    void setLauncher(std::unique_ptr<ULauncher> launcher);

    // Busy periods nest; the wait cursor shows while at least one is open. BusyPeriod
    // (busy_period.h) holds one for a scope.
    void beginWait();
    void endWait();
    int waitDepth() const { return waitDepth_; }

    // Folders. The temporary ones are empty when no private temporary folder could be had.
    // tempFolder() is this running copy's own, inside the one that all copies share; other
    // copies leave it alone while this one runs.
    const UString& rootFolder() const;
    const UString& dataFolder() const;
    const UString& tempFolder() const;
    const UString& tempRoot() const;
    // name inside the data folder (root folder).
    UString dataPath(std::string_view name) const;
    UString rootPath(std::string_view name) const;

    KeyValueFile& properties();
    ULog& log();
    const Translations& translations() const;
    const DProps& globals() const;
    const DProps& messages() const;
    const DProps& variables() const;
    const UString& localeCode() const;
    // "Version", "Build", "System".
    const StringTable& environment() const;
    // The environment as the log line at start-up shows it.
    UString environmentLine() const;
    // The options of the command line, and "file".
    const DProps& commandLine() const;
    // The printer names of the "excluded" property, each trimmed.
    const std::vector<UString>& excludedPrinters() const;
    // The printers the enumeration found (empty until it ran, and when it found none).
    const std::vector<UString>& printers() const;
    // Every printer of the system and the usable ones with their page metrics.
    PrinterList& printerList();
    // Asks the print server for its printers again (progress, when given, shows each one);
    // the number of usable printers.
    int enumeratePrinters(DlgStartup* progress = nullptr);
    // A progress window with caption for work done while the main window is up; none while it
    // is not shown (at start-up, in tests that run without windows).
    std::unique_ptr<DlgStartup> progressWindow(std::string_view caption) const;
    // Read from the properties value "history" at start-up.
    RecentProjects& recentProjects();
    const RecentProjects& recentProjects() const;
    bool freshInstall() const;
    const QPixmap& logo() const;

    // The named font, or null: the caller keeps its own font then.
    const QFont* font(std::string_view name) const;
    const TGDIMap& fonts() const;

    // Null until the start-up has created it.
    ICRWindow* mainWindow() const;

    // The open project. Panels look entries up in it each time they need one and never keep a
    // pointer into its entry list: entries move when buffers are added, removed or reordered.
    DCSSolution& project();
    const DCSSolution& project() const;
    // Replaces the open project (create and open hand over the new document only once it is
    // complete, so a failure leaves the old one untouched).
    void replaceProject(DCSSolution project);

    // Commands of the menu, the header and the project panel, by command number (command_ids.h).
    // runCommand answers false when the command did not complete or is not built.
    bool runCommand(int id);
    // Commands that are not built yet show greyed rather than pretending to work.
    bool commandAvailable(int id) const;

    // The project commands. Each returns true when it completed.
    //
    // The leave check only asks: true when the project is unchanged or the user agreed to leave
    // it. The project is replaced only once the command that asked has its new project (Create
    // confirmed, a load that succeeded), so a command that stops half-way leaves the project, its
    // path, its changed state and the title as they were.
    bool leaveCheck();
    bool createProject();
    // An empty path asks for one. A path that names no file says so ("Project file %s was not
    // found.") and leaves the recent list; a load that fails says why.
    bool openProject(std::string_view path);
    bool saveProject(bool saveAs);
    bool addBuffer();
    bool editBuffer();
    bool deleteBuffer();
    // The header's recent-projects button: the recent list as a pop-up menu below anchor (else
    // at the mouse position).
    bool showRecentPopup(QWidget* anchor = nullptr);
    bool viewLog();
    bool cleanLog();
    bool showHelp();
    // The reports window and the printer settings.
    bool showReports();
    bool showSettings();

private:
    struct Session;

    void splashStatus(std::string_view text);
    void findDataFolder();
    void buildEnvironment();
    void prepareTemporaryFolder();
    void installResources();
    void loadSettings();
    void finishStartup();
    void forgetTitleState();
    // The folder a file dialog starts in: the one used last, else ~/Documents/QORVA.
    UString dialogFolder(const UString& usedLast);
    void rememberRecent(std::string_view path);
    void projectFileError(std::string_view key, std::string_view builtin, std::string_view path,
                          std::string_view reason);

    std::unique_ptr<Session> s_;
    std::unique_ptr<UPrompts> prompts_;
    std::unique_ptr<ULauncher> launcher_;
    int waitDepth_ = 0;
    // The folders the open and the save dialog showed last, for as long as the program runs.
    UString openFolder_;
    UString saveFolder_;
    // The user agreed to leave a changed project for the end of the desktop session; the
    // windows closing afterwards do not ask again. Any later title refresh forgets it.
    bool sessionLeaveAgreed_ = false;
};

} // namespace qorva
