#include "ui/icr_app.h"

#include "core/build_version.h"
#include "core/clock.h"
#include "core/command_line.h"
#include "core/file_time.h"
#include "core/paths.h"
#include "core/resource_installer.h"
#include "core/resources.h"
#include "core/temp_folder.h"
#include "core/text.h"
#include "report/font_substitutions.h"
#include "report/named_colours.h"
#include "report/printer_list.h"
#include "ui/about_dlg.h"
#include "ui/dlg_startup.h"
#include "ui/icr_window.h"
#include "ui/named_fonts.h"

#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QSessionManager>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <clocale>
#include <cstdlib>
#include <sys/utsname.h>

namespace qorva {

namespace {

constexpr std::string_view kCompany = "QORVA";
constexpr std::string_view kProduct = "Buffer";

UString str(const QString& text) {
    return text.toStdString();
}

// "major.minor" of the running kernel, then " (x64)" on a 64-bit machine, else " (x32)".
UString systemText() {
    utsname u{};
    if (uname(&u) != 0)
        return {};
    const std::vector<UString> fields = split(u.release, ".");
    const long major = fields.empty() ? 0 : std::atol(fields[0].c_str());
    const long minor = fields.size() < 2 ? 0 : std::atol(fields[1].c_str());
    const std::string_view machine = u.machine;
    const bool wide = machine.find("64") != std::string_view::npos;
    return format("%ld.%ld%s", major, minor, wide ? " (x64)" : " (x32)");
}

// "1.1.1": the version without the build.
UString shortVersion() {
    return format("%d.%d.%d", kVersionMajor, kVersionMinor, kVersionPatch);
}

// The program's version "a.b.c.d" as its four decimal numbers (missing ones 0).
UString buildText(std::string_view version) {
    long n[4] = {0, 0, 0, 0};
    const std::vector<UString> fields = split(version, ".");
    for (std::size_t i = 0; i < fields.size() && i < 4; ++i)
        n[i] = std::atol(fields[i].c_str());
    return format("%ld.%ld.%ld.%ld", n[0], n[1], n[2], n[3]);
}

} // namespace

struct ICRApp::Session {
    std::unique_ptr<ICRWindow> window;
    TGDIMap fonts;
    KeyValueFile properties;
    UString propertiesPath;
    UString rootFolder;
    UString dataFolder;
    UString tempFolder; // ownTemp's path
    UString tempRoot;
    CopyTempFolder ownTemp;
    StringTable environment;
    ULog log;
    bool freshInstall = false;
    DProps commandLine;
    std::vector<UString> printers;
    std::vector<UString> excludedPrinters;
    RecentProjects recent;
    QPixmap logo;
    Translations translations;
    DProps globals;
    UString localeCode;
    std::unique_ptr<DlgStartup> splash;
    DCSSolution project;
    bool titleModified = false;
    bool started = false;
    bool exiting = false;
    bool showWindows = true;
    // The printer list writes "excluded" through the properties store.
    PropertiesExcludedStore excludedStore{properties};
    PrinterList printerList{&excludedStore};
};

ICRApp::ICRApp(int& argc, char** argv)
    : QApplication(argc, argv)
    , s_(std::make_unique<Session>())
    , prompts_(std::make_unique<QtPrompts>())
    , launcher_(std::make_unique<DesktopLauncher>()) {
    setApplicationName(QStringLiteral("qorva-buffer"));
    setApplicationDisplayName(QString::fromUtf8(kTitle.data(), kTitle.size()));
    setApplicationVersion(QString::fromLatin1(kVersionText));
    setDesktopFileName(QStringLiteral("qorva-buffer"));
    setWindowIcon(QIcon(QStringLiteral(":/qorva/qorva-buffer.png")));
    // Waits for a lock on this thread keep the windows painting and answering.
    setWaitPump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    // Logging out of the desktop leaves the project like Exit does: a changed project is not
    // dropped without the user's word.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool interactive = manager.allowsInteraction();
        const bool leave = commitSession(interactive);
        if (interactive) {
            manager.release();
            if (!leave)
                manager.cancel();
        }
    });
}

ICRApp::~ICRApp() {
    finish();
    setWaitPump({});
}

ICRApp* ICRApp::instance() {
    return dynamic_cast<ICRApp*>(QCoreApplication::instance());
}

bool ICRApp::start(int argc, const char* const* argv, const StartOptions& options) {
    finish();
    // The toolkit hands the desktop's language to the C library, and a German or French desktop
    // would then read "8.06" as 8 and write "8,060000" into records and project files. Numbers
    // are C decimal text everywhere in the program, so their part of the locale stays "C".
    std::setlocale(LC_NUMERIC, "C");
    Session& s = *s_;
    s.started = true;
    s.showWindows = options.showWindows;

    // A busy period covers the whole start-up. Qt needs no control classes registered.
    beginWait();
    // The one real accelerator, Ctrl+N, is a shortcut of the main window's Create item.
    // Until a data folder is found, the program's folder serves as one.
    s.rootFolder = str(applicationDirPath());
    s.dataFolder = s.rootFolder;
    findDataFolder();
    // The built-in translation table is read together with its override once the resources are
    // installed: nothing before that shows a translated text.
    s.localeCode = UString(kLocaleCode);
    // The splash needs two of the base fonts. The faces they name are mapped onto installed
    // ones first.
    setUpFontSubstitutions();
    registerNamedFonts(s.fonts, 0, kBaseFontCount);
    s.commandLine = parseCommandLine(argc, argv);
    if (s.showWindows) {
        s.splash = std::make_unique<DlgStartup>(namedColour("splash.back"), s.fonts.font("bold"),
                                                s.fonts.font("small"));
        s.splash->showCaption(format("%s %s", UString(kTitle).c_str(), shortVersion().c_str()));
    }
    splashStatus("Loading settings...");
    buildEnvironment();
    s.logo = QPixmap(QStringLiteral(":/qorva/qorva-buffer.png"));
    // The command line is logged here, once the log is open; logged where it is read it would
    // go to a closed log.
    s.log.open(dataPath("Buffer.log"));
    s.log.setLevel(2);
    s.log.log(std::nullopt, environmentLine());
    if (const UString line = commandLineLogLine(s.commandLine); !line.empty())
        s.log.log(std::nullopt, line);
    prepareTemporaryFolder();
    s.properties.readFile(s.propertiesPath);
    // Other copies of the program save the same store; the recent list of each copy is kept.
    s.properties.shareFile({{"history", &RecentProjects::merge}});
    installResources();
    loadSettings();
    registerNamedFonts(s.fonts, kBaseFontCount, namedFonts().size());
    splashStatus("Enumerating printers...");
    // Bounded per printer; with no print server at all it answers at once.
    enumeratePrinters(s.splash.get());
    s.window = std::make_unique<ICRWindow>(*this);
    s.window->setWindowTitle(QString::fromUtf8(kTitle.data(), kTitle.size()));
    s.recent.read(s.properties.value("history"));
    rebuildRecentMenu();
    setWindowTitle(false);
    s.log.log(std::nullopt,
              format("Root: %s; Data: %s", s.rootFolder.c_str(), s.dataFolder.c_str()));
    splashStatus("Finalizing...");
    s.window->menuBar()->update();
    if (s.showWindows) {
        s.window->showPlaced(s.properties.value("position"));
        // Said once the main window is up, not under the splash.
        if (options.announcePrinters) {
            ICRWindow* window = s.window.get();
            QMetaObject::invokeMethod(
                window, [window] { window->notify(Notify::PrintersEnumerated); },
                Qt::QueuedConnection);
        }
    }
    // A project named on the command line is opened once the event loop runs and the window is
    // up.
    if (shouldOpenFile(s.commandLine.get("file"))) {
        ICRWindow* window = s.window.get();
        QMetaObject::invokeMethod(
            window, [window] { window->notify(Notify::OpenCommandLineFile); },
            Qt::QueuedConnection);
    }
    applyMenuTexts();
    finishStartup();
    return true;
}

void ICRApp::findDataFolder() {
    Session& s = *s_;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        const QStringList all =
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        if (!all.isEmpty())
            base = all.front();
    } else {
        makeFolders(str(base));
    }
    if (base.isEmpty()) {
        // No place of our own: the program's folder holds the data, and the properties live
        // only as long as the program (an empty path neither loads nor saves).
        return;
    }
    s.dataFolder = joinPath(joinPath(str(base), kCompany), kProduct);
    if (pathKind(s.dataFolder) != PathKind::Folder)
        makeFolders(s.dataFolder); // a failure shows later, when files are written there
    s.propertiesPath = joinPath(s.dataFolder, "Buffer.properties");
}

void ICRApp::buildEnvironment() {
    Session& s = *s_;
    const UString build = buildText(fileVersion(str(applicationFilePath())));
    s.environment.add("Version", shortVersion());
    s.environment.add("Build", build);
    s.environment.add("System", systemText());
    s.globals.set("version.base", field(build, ".", 0));
    s.globals.set("version.curr", field(build, ".", 1));
}

void ICRApp::prepareTemporaryFolder() {
    Session& s = *s_;
    const TempFolder temp = prepareTempFolder();
    splashStatus("Cleaning up temporary files...");
    if (!temp.ready()) {
        // Someone else's or a shared folder is never used: its content is not ours to delete
        // and page images written there would be readable by others.
        s.log.log(
            std::nullopt,
            format("Cannot create directory for temporary files (%s) ", temp.folder.c_str()),
            format("%s: %s", temp.problemPath.c_str(), UString(describe(temp.status)).c_str()));
        return;
    }
    // Other copies may be running: only what ended copies left behind is deleted, and this copy
    // works in a folder of its own.
    removeLeftovers(temp.folder);
    if (!s.ownTemp.create(temp.folder)) {
        s.log.log(std::nullopt,
                  format("Cannot create directory for temporary files (%s) ", temp.folder.c_str()),
                  "no folder of its own could be made there");
        return;
    }
    s.tempRoot = temp.root;
    s.tempFolder = s.ownTemp.path();
}

void ICRApp::installResources() {
    Session& s = *s_;
    std::vector<ResourceInstaller::Resource> resources;
    for (const ResourceEntry& entry : listResources("INSTALL"))
        resources.push_back({entry.name, entry.data});
    const ResourceInstaller installer(
        s.dataFolder, [&s](std::string_view line) { s.log.log(std::nullopt, line); });
    const ResourceInstaller::Outcome outcome =
        installer.run(s.properties.value("version"), s.environment.value("Build"), resources);
    s.freshInstall = outcome.fresh;
    // Recorded now and written with the next save of the store. An installation that broke off
    // (a full disk, a folder that cannot be made) records nothing, so the next start tries again
    // instead of leaving DATA half filled until the next build.
    if (outcome.complete)
        s.properties.set("version", outcome.version);
}

void ICRApp::loadSettings() {
    Session& s = *s_;
    if (!s.translations.load(s.localeCode, s.dataFolder))
        return;
    // The version keys of the globals go on top of the loaded section, which replaces the list.
    const UString base = s.globals.get("version.base");
    const UString curr = s.globals.get("version.curr");
    s.globals = s.translations.globals();
    s.globals.set("version.base", base);
    s.globals.set("version.curr", curr);
    s.project.setGlobals(s.globals);
    if (s.window) {
        rebuildRecentMenu();
        setWindowTitle(false);
    }
}

void ICRApp::finishStartup() {
    Session& s = *s_;
    if (s.splash) {
        s.splash->closeSplash();
        s.splash.reset();
    }
    raiseEvent(AppEvent::StartupFinished);
    if (s.showWindows) {
        if (s.window->isMinimized())
            s.window->showNormal();
        QWidget* front = s.window->isVisible() ? s.window.get() : nullptr;
        if (QWidget* popup = activeModalWidget())
            front = popup;
        if (front != nullptr) {
            front->raise();
            front->activateWindow();
        }
    }
    endWait();
}

void ICRApp::splashStatus(std::string_view text) {
    if (s_->splash)
        s_->splash->setStatus(text);
}

void ICRApp::finish() {
    if (!s_->started)
        return;
    Session& s = *s_;
    if (s.splash) {
        s.splash->closeSplash();
        s.splash.reset();
    }
    s.window.reset();
    // Placement changes are only marked while the program runs.
    s.properties.writeFile();
    s.ownTemp.remove();
    s_ = std::make_unique<Session>();
    openFolder_.clear();
    saveFolder_.clear();
    sessionLeaveAgreed_ = false;
    while (waitDepth_ > 0)
        endWait();
}

bool ICRApp::exitApp(int code, bool closeWindows) {
    Session& s = *s_;
    if (!sessionLeaveAgreed_ && !leaveCheck())
        return false;
    raiseEvent(AppEvent::SelectionChanged);
    s.exiting = true;
    s.properties.writeFile(true);
    s.ownTemp.clear();
    if (closeWindows && s.window)
        s.window->close();
    // Asked to end a loop that does not run, Qt would end the next one at once instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(code);
    return true;
}

bool ICRApp::exiting() const {
    return s_->exiting;
}

bool ICRApp::commitSession(bool allowsInteraction) {
    if (!allowsInteraction) {
        if (project().isModified())
            s_->log.log("WRN >> ", "The desktop session ends with unsaved changes of the project");
        return true;
    }
    sessionLeaveAgreed_ = leaveCheck();
    return sessionLeaveAgreed_;
}

void ICRApp::raiseEvent(AppEvent code, std::intptr_t a, std::intptr_t b) {
    Session& s = *s_;
    if (s.window)
        s.window->onAppEvent(code, a, b);
    switch (code) {
    case AppEvent::TitleKeepState:
    case AppEvent::ProjectOpened:
    case AppEvent::ProjectSaved:
        setWindowTitle(code == AppEvent::TitleKeepState);
        if (s.window)
            s.window->menuBar()->update();
        break;
    case AppEvent::BringToFront:
        if (s.window) {
            QWidget* front = activeModalWidget() != nullptr ? activeModalWidget() : s.window.get();
            front->raise();
            front->activateWindow();
        }
        applyMenuTexts();
        break;
    default:
        break;
    }
}

void ICRApp::setWindowTitle(bool keepState) {
    Session& s = *s_;
    UString title(kTitle);
    bool modified = s.titleModified;
    if (!keepState) {
        title = s.project.windowTitle();
        modified = s.project.isModified();
    }
    s.titleModified = modified;
    if (!keepState)
        sessionLeaveAgreed_ = false;
    if (s.window) {
        s.window->setWindowTitle(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
        s.window->updateCommandStates();
    }
}

bool ICRApp::titleShowsModified() const {
    return s_->titleModified;
}

void ICRApp::forgetTitleState() {
    s_->titleModified = false;
}

DCSSolution& ICRApp::project() {
    return s_->project;
}

const DCSSolution& ICRApp::project() const {
    return s_->project;
}

void ICRApp::replaceProject(DCSSolution project) {
    s_->project = std::move(project);
    s_->project.setGlobals(s_->globals);
}

void ICRApp::rebuildRecentMenu() {
    Session& s = *s_;
    if (!s.window)
        return;
    DProps menu;
    s.translations.sectionFor("menu", menu);
    s.window->rebuildRecentMenu(s.recent.paths(),
                                Translations::text(menu, "file.recent", "Recent Projects"));
}

void ICRApp::applyMenuTexts() {
    Session& s = *s_;
    if (!s.window)
        return;
    DProps menu;
    s.translations.sectionFor("menu", menu);
    s.window->applyMenuTexts(menu);
}

void ICRApp::showAbout() {
    DProps texts;
    s_->translations.sectionFor("dialog.about", texts);
    CAboutDlg dialog(texts, s_->fonts, s_->logo, s_->window.get());
    dialog.exec();
}

UPrompts::Answer ICRApp::messageBox(std::string_view text, UPrompts::Buttons buttons,
                                    UPrompts::Icon icon, std::string_view caption, QWidget* owner) {
    if (icon == UPrompts::Icon::Stop)
        s_->log.log("ERR >> ", text);
    if (owner == nullptr)
        owner = s_->window.get();
    // The box is modal: while it is open no shortcut of the main window fires.
    return prompts_->messageBox(owner, text, caption.empty() ? kTitle : caption, buttons, icon);
}

void ICRApp::setPrompts(std::unique_ptr<UPrompts> prompts) {
    prompts_ = prompts ? std::move(prompts) : std::make_unique<QtPrompts>();
}

void ICRApp::setLauncher(std::unique_ptr<ULauncher> launcher) {
    launcher_ = launcher ? std::move(launcher) : std::make_unique<DesktopLauncher>();
}

void ICRApp::beginWait() {
    if (waitDepth_++ == 0)
        setOverrideCursor(QCursor(Qt::WaitCursor));
}

void ICRApp::endWait() {
    if (waitDepth_ <= 0)
        return;
    if (--waitDepth_ == 0)
        restoreOverrideCursor();
}

const UString& ICRApp::rootFolder() const {
    return s_->rootFolder;
}
const UString& ICRApp::dataFolder() const {
    return s_->dataFolder;
}
const UString& ICRApp::tempFolder() const {
    return s_->tempFolder;
}
const UString& ICRApp::tempRoot() const {
    return s_->tempRoot;
}
UString ICRApp::dataPath(std::string_view name) const {
    return joinPath(s_->dataFolder, name);
}
UString ICRApp::rootPath(std::string_view name) const {
    return joinPath(s_->rootFolder, name);
}
KeyValueFile& ICRApp::properties() {
    return s_->properties;
}
ULog& ICRApp::log() {
    return s_->log;
}
const Translations& ICRApp::translations() const {
    return s_->translations;
}
const DProps& ICRApp::globals() const {
    return s_->globals;
}
const DProps& ICRApp::messages() const {
    return s_->translations.messages();
}
const DProps& ICRApp::variables() const {
    return s_->translations.variables();
}
const UString& ICRApp::localeCode() const {
    return s_->localeCode;
}
const StringTable& ICRApp::environment() const {
    return s_->environment;
}
UString ICRApp::environmentLine() const {
    return s_->environment.join(false, "; ");
}
const DProps& ICRApp::commandLine() const {
    return s_->commandLine;
}
const std::vector<UString>& ICRApp::excludedPrinters() const {
    return s_->excludedPrinters;
}
const std::vector<UString>& ICRApp::printers() const {
    return s_->printers;
}
PrinterList& ICRApp::printerList() {
    return s_->printerList;
}

int ICRApp::enumeratePrinters(DlgStartup* progress) {
    Session& s = *s_;
    s.printerList.setLog([this](std::string_view line) { s_->log.log(std::nullopt, line); });
    const int usable = s.printerList.enumerate([progress](std::string_view status) {
        if (progress == nullptr)
            return;
        if (!status.empty())
            progress->setStatus(status);
        // A printer being waited for keeps the progress window painting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    s.printers.clear();
    for (const PrinterInfo& printer : s.printerList.printers())
        s.printers.push_back(printer.name);
    // What the names mean is the printer list's business. The list is written ", "-separated
    // and edited by hand, so the blanks around a name are no part of it.
    s.excludedPrinters.clear();
    for (const UString& name : split(s.properties.value("excluded"), ","))
        s.excludedPrinters.push_back(trim(name));
    return usable;
}
std::unique_ptr<DlgStartup> ICRApp::progressWindow(std::string_view caption) const {
    const ICRWindow* main = mainWindow();
    if (main == nullptr || !main->isVisible())
        return nullptr;
    auto progress =
        std::make_unique<DlgStartup>(namedColour("splash.back"), font("bold"), font("small"));
    progress->showCaption(caption);
    return progress;
}

RecentProjects& ICRApp::recentProjects() {
    return s_->recent;
}
const RecentProjects& ICRApp::recentProjects() const {
    return s_->recent;
}
bool ICRApp::freshInstall() const {
    return s_->freshInstall;
}
const QPixmap& ICRApp::logo() const {
    return s_->logo;
}
const QFont* ICRApp::font(std::string_view name) const {
    return s_->fonts.font(name);
}
const TGDIMap& ICRApp::fonts() const {
    return s_->fonts;
}
ICRWindow* ICRApp::mainWindow() const {
    return s_->window.get();
}

} // namespace qorva
