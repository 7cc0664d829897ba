// The start-up end to end: data folder, installation of the resource files, translations,
// command line, temporary folder, and what the ending leaves behind.

#include "app_fixture.h"
#include "core/key_value_file.h"
#include "core/paths.h"
#include "core/temp_folder.h"
#include "scripted_prompts.h"
#include "ui/icr_window.h"

#include <QMenu>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace qorva;
using qorva::test::AppFixture;
namespace fs = std::filesystem;

namespace {

// Reads Buffer.properties in the folder, changes one key and writes the file back. The ASSERT_EQ
// inside this void helper ends only the helper on failure, not the calling test.
void writeProperty(const std::string& folder, std::string_view name, std::string_view value) {
    KeyValueFile props;
    props.readFile(folder + "/Buffer.properties");
    props.set(name, value);
    ASSERT_EQ(props.writeFile(true), KeyValueFile::kWritten);
}

// Reads the store from disk on every call, so it sees what the application last wrote, not its
// in-memory properties. A key the file lacks is expected to read as "", as the broken-installation
// test relies on.
std::string readProperty(const std::string& folder, std::string_view name) {
    KeyValueFile props;
    props.readFile(folder + "/Buffer.properties");
    return props.value(name);
}

} // namespace

using Startup = AppFixture;

// Starts once with an empty data folder. DATA must receive exactly the five listed files and HELP
// its index page, and the installation and root lines must each be logged once.
TEST_F(Startup, FirstStartCreatesDataFolderAndInstallsEverything) {
    start();
    EXPECT_EQ(app_->dataFolder(), dataFolder());
    EXPECT_TRUE(app_->freshInstall());
    // The vectors are compared element by element, so listFolder must return the names in exactly
    // this order.
    EXPECT_EQ(listFolder(dataFolder() + "/DATA", "*"),
              (std::vector<UString>{"BASE.SOL.SCL", "LABEL.SOL.SCL", "META.TXT", "STYLE.MONO.TXT",
                                    "STYLE.TXT"}));
    EXPECT_EQ(pathKind(dataFolder() + "/HELP/index.html"), PathKind::File);
    EXPECT_EQ(logCount("Resources installed for version 1.1.1.20"), 1);
    EXPECT_EQ(logCount("Root: "), 1);

    // The version is recorded with the store's next save, which the ending makes.
    app_->finish();
    // The version appears only after finish(), not at start.
    EXPECT_EQ(readProperty(dataFolder(), "version"), "1.1.1.20");

    // The log is not deleted before this second start, so a count still at 1 means this start
    // added no "Resources " line.
    start();
    EXPECT_FALSE(app_->freshInstall());
    EXPECT_EQ(logCount("Resources "), 1) << "the same build installs nothing again";
}

// Each case records a version, may delete one folder, and expects one update line or none. An
// older build (…19) or older release (1.1.0) updates. A later release with the same build number
// does not. A missing HELP or DATA folder updates even when the version matches.
TEST_F(Startup, ReinstallsForAnotherBuildOrAMissingFolder) {
    struct Case {
        const char* recorded;
        const char* removed; // folder deleted before the start, or null
        const char* line;    // the installation line expected, or null for none
    };
    const Case cases[] = {
        {"1.1.1.19", nullptr, "Resources updated for version 1.1.1.20"},
        {"1.1.2.20", nullptr, nullptr}, // a later release with the same build number
        {"1.1.0.20", nullptr, "Resources updated for version 1.1.1.20"},
        {"1.1.1.20", "HELP", "Resources updated for version 1.1.1.20"},
        {"1.1.1.20", "DATA", "Resources updated for version 1.1.1.20"},
    };
    // One full start and finish installs everything first, so each case begins from an installed
    // folder.
    start();
    app_->finish();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recorded) +
                     (c.removed ? std::string(" without ") + c.removed : ""));
        writeProperty(dataFolder(), "version", c.recorded);
        if (c.removed != nullptr)
            fs::remove_all(dataFolder() + "/" + c.removed);
        // Deleting the log makes logCount see only this case's start.
        fs::remove(dataFolder() + "/Buffer.log");
        start();
        EXPECT_EQ(logCount("Resources "), c.line != nullptr ? 1 : 0);
        if (c.line != nullptr) {
            EXPECT_EQ(logCount(c.line), 1);
        }
        // Whatever the case did, both files exist afterwards: a deleted folder has been put back.
        EXPECT_EQ(pathKind(dataFolder() + "/HELP/index.html"), PathKind::File);
        EXPECT_EQ(pathKind(dataFolder() + "/DATA/BASE.SOL.SCL"), PathKind::File);
        app_->finish();
    }
}

// A plain file named DATA stands where the folder must go. The start still logs "installed", but
// finish() records no version.
TEST_F(Startup, BrokenInstallationIsTriedAgainAtTheNextStart) {
    fs::create_directories(dataFolder());
    std::ofstream(dataFolder() + "/DATA") << "a file where the folder belongs";
    start();
    EXPECT_EQ(logCount("Resources installed for version 1.1.1.20"), 1);
    app_->finish();
    EXPECT_EQ(readProperty(dataFolder(), "version"), "");

    // Without a recorded version this start installs again as a first start. The log was kept, so
    // the count reaches 2.
    fs::remove(dataFolder() + "/DATA");
    start();
    EXPECT_EQ(logCount("Resources installed for version 1.1.1.20"), 2);
    EXPECT_EQ(pathKind(dataFolder() + "/DATA/BASE.SOL.SCL"), PathKind::File);
    app_->finish();
    EXPECT_EQ(readProperty(dataFolder(), "version"), "1.1.1.20");
}

// The first start shows the built-in English titles. After that, a Buffer.en_US.ini in the data
// folder, written with CRLF line ends, supplies the menu and message texts.
TEST_F(Startup, OverrideTableReplacesTheBuiltInOne) {
    start();
    const ICRWindow* window = app_->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fileMenu()->title(), "File");
    EXPECT_EQ(window->recentMenu()->title(), "Recent Projects");
    app_->finish();

    std::ofstream(dataFolder() + "/Buffer.en_US.ini")
        << "[menu]\r\nfile=Datei\r\nfile.recent=Zuletzt\r\n[messages]\r\nproj.leave=Weiter?\r\n";
    start();
    window = app_->mainWindow();
    EXPECT_EQ(window->fileMenu()->title(), "Datei");
    EXPECT_EQ(window->recentMenu()->title(), "Zuletzt");
    // The override is the whole table: what it lacks falls back to the built-in defaults.
    EXPECT_EQ(window->helpMenu()->title(), "Help");
    // The checks below show that globals and variables are unaffected by the override file:
    // version.base and app.version keep their values and project.open stays empty.
    EXPECT_EQ(app_->messages().get("proj.leave"), "Weiter?");
    EXPECT_EQ(app_->globals().get("project.open"), "");
    EXPECT_EQ(app_->globals().get("version.base"), "1");
    EXPECT_EQ(app_->variables().get("app.version"), "1.1.1");
}

// Each case gives the application a ScriptedPrompts before starting, so any box shown during
// start-up is recorded. The reference taken before the move stays usable because the application
// holds the object until setPrompts(nullptr) after finish().
TEST_F(Startup, CommandLineOptionsAndProjectFile) {
    struct Case {
        const char* file;
        bool opened;
    };
    for (const Case c : {Case{"/data/my project.buff", true}, Case{"/data/P.BUFF", false},
                         Case{"/data/notes.txt", false}}) {
        SCOPED_TRACE(c.file);
        fs::remove(dataFolder() + "/Buffer.log");
        auto scripted = std::make_unique<test::ScriptedPrompts>();
        const test::ScriptedPrompts& prompts = *scripted;
        app_->setPrompts(std::move(scripted));
        // -x:"a b" is stored under x without its quotes. --quiet is present with an empty value.
        // "-:ignored" has no name and is neither found nor logged. The bare path is stored under
        // "file".
        start({"-x:\"a b\"", "--quiet", "-:ignored", c.file});
        EXPECT_EQ(app_->commandLine().get("x"), "a b");
        EXPECT_GE(app_->commandLine().find("quiet"), 0);
        EXPECT_EQ(app_->commandLine().find(""), -1);
        EXPECT_EQ(app_->commandLine().get("file"), c.file);
        // The logged parameters appear in command-line order, each value quoted, with quiet shown
        // as "".
        EXPECT_EQ(logCount(std::string("Command-line params: x=\"a b\" quiet=\"\" file=\"") +
                           c.file + "\""),
                  1)
            << logText();
        // Only a ".buff" file is opened; this one does not exist, which the open command says.
        EXPECT_EQ(prompts.texts(), c.opened
                                       ? std::vector<std::string>{std::string("Project file ") +
                                                                  c.file + " was not found."}
                                       : std::vector<std::string>{});
        app_->finish();
        app_->setPrompts(nullptr);
    }
}

// Fills the temporary folder with a file, a subfolder and a link to a folder outside it. The
// parent and the folder are set to mode 0700 because a folder others can enter is refused (see
// RefusesATemporaryFolderOthersCanEnter).
TEST_F(Startup, ClearsLeftoversWithoutFollowingLinks) {
    const std::string temp = tempFolder();
    fs::create_directories(temp + "/pages");
    ::chmod(fs::path(temp).parent_path().c_str(), 0700);
    ::chmod(temp.c_str(), 0700);
    std::ofstream(temp + "/page1.bmp") << "x";
    std::ofstream(temp + "/pages/page2.bmp") << "x";
    fs::create_directories(root_ + "/outside");
    std::ofstream(root_ + "/outside/keep.txt") << "keep";
    fs::create_directory_symlink(root_ + "/outside", temp + "/link");

    start();
    const std::string own = app_->tempFolder();
    EXPECT_EQ(fs::path(own).parent_path(), fs::path(temp));
    // After start only the copy's own folder remains. keep.txt behind the link survives, so the
    // link was removed without its target being emptied.
    EXPECT_EQ(listFolder(temp, "*"), std::vector<UString>{fs::path(own).filename().string()});
    EXPECT_TRUE(fs::exists(root_ + "/outside/keep.txt"));

    // A file written while running is removed together with the own folder by finish().
    std::ofstream(own + "/page3.bmp") << "x";
    app_->finish();
    EXPECT_TRUE(fs::is_empty(temp)) << "the ending removes the copy's own folder";
}

// Two copies of the program run at once: neither deletes the other's report pages, and what a
// copy that ended left behind goes at the next start.
TEST_F(Startup, RunningCopiesKeepEachOthersTemporaryFiles) {
    // `other` stays alive for the whole test as a running copy's folder. The "-ended0" folder,
    // named with this process's id and holding owner.lock, stands for a copy that has ended.
    const std::string temp = tempFolder();
    fs::create_directories(temp);
    ::chmod(fs::path(temp).parent_path().c_str(), 0700);
    ::chmod(temp.c_str(), 0700);
    CopyTempFolder other;
    ASSERT_TRUE(other.create(temp));
    std::ofstream(other.path() + "/r1.bmp") << "other's page";
    const std::string ended = temp + "/" + std::to_string(::getpid()) + "-ended0";
    fs::create_directories(ended);
    std::ofstream(ended + "/owner.lock") << "";
    std::ofstream(ended + "/r1.bmp") << "page of an ended copy";

    start();
    const std::string own = app_->tempFolder();
    ASSERT_NE(own, "");
    EXPECT_NE(own, other.path());
    EXPECT_TRUE(fs::exists(other.path() + "/r1.bmp"));
    // The ended copy's folder is removed at start, while the running copy's page stays.
    EXPECT_FALSE(fs::exists(ended));

    std::ofstream(own + "/r1.bmp") << "own page";
    // exitApp(0, true) empties the own folder but keeps it; only finish() removes it. The other
    // copy's page survives both.
    app_->exitApp(0, true);
    EXPECT_FALSE(fs::exists(own + "/r1.bmp"));
    EXPECT_TRUE(fs::exists(other.path() + "/r1.bmp"));
    app_->finish();
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(other.path() + "/r1.bmp"));
}

// The parent is made 0777. Start then uses no temporary folder (empty path), leaves the foreign
// file alone and logs the refusal once.
TEST_F(Startup, RefusesATemporaryFolderOthersCanEnter) {
    const std::string temp = tempFolder();
    fs::create_directories(temp);
    ::chmod(fs::path(temp).parent_path().c_str(), 0777);
    std::ofstream(temp + "/someone.else") << "x";

    start();
    EXPECT_EQ(app_->tempFolder(), "");
    EXPECT_TRUE(fs::exists(temp + "/someone.else"));
    EXPECT_EQ(logCount("Cannot create directory for temporary files ("), 1);
}

// System must read as two dotted numbers followed by "(x64)" or "(x32)". The log line joins
// Version, Build and System in that order, separated by "; ".
TEST_F(Startup, EnvironmentAndLogLine) {
    start();
    const StringTable& env = app_->environment();
    EXPECT_EQ(env.value("Version"), "1.1.1");
    EXPECT_EQ(env.value("Build"), "1.1.1.20");
    EXPECT_TRUE(std::regex_match(env.value("System"), std::regex(R"(\d+\.\d+ \(x(64|32)\))")))
        << env.value("System");
    EXPECT_EQ(logCount("Version=1.1.1; Build=1.1.1.20; System=" + env.value("System")), 1);
    EXPECT_EQ(app_->globals().get("version.base"), "1");
    EXPECT_EQ(app_->globals().get("version.curr"), "1");
}

// The empty name between ",," is kept as "". The trailing blank after "Old Laser" is trimmed.
TEST_F(Startup, ExcludedPrintersAreSplitAtCommasAndTrimmed) {
    fs::create_directories(dataFolder());
    // The list is written with ", " between names; the blanks must not become part of them.
    writeProperty(dataFolder(), "excluded", "PDF, Fax,, Old Laser ");
    start();
    EXPECT_EQ(app_->excludedPrinters(), (std::vector<UString>{"PDF", "Fax", "", "Old Laser"}));
}

// exitApp saves the store to disk, removes the page from the temporary folder and hides the main
// window.
TEST_F(Startup, ExitSavesPropertiesAndEmptiesTemporaryFolder) {
    start();
    std::ofstream(app_->tempFolder() + "/page.bmp") << "x";
    app_->properties().set("printer", "PDF");
    app_->exitApp(0, true);
    EXPECT_EQ(readProperty(dataFolder(), "printer"), "PDF");
    EXPECT_FALSE(fs::exists(app_->tempFolder() + "/page.bmp"));
    EXPECT_FALSE(app_->mainWindow()->isVisible());
}

// Another copy saved the store while this one ran; this copy's exit keeps what it saved.
TEST_F(Startup, ExitKeepsWhatAnotherCopySavedInTheStore) {
    // The store starts with one history entry. While this copy runs, a second KeyValueFile adds
    // report.layout and another project, as a second copy would.
    fs::create_directories(dataFolder());
    writeProperty(dataFolder(), "history", "/p/both.buff");
    start();

    KeyValueFile other;
    other.readFile(dataFolder() + "/Buffer.properties");
    other.set("report.layout", "2");
    RecentProjects otherList;
    otherList.read(other.value("history"));
    otherList.add("/p/theirs.buff");
    other.set("history", otherList.text());
    ASSERT_EQ(other.writeFile(), KeyValueFile::kWritten);

    app_->recentProjects().add("/p/mine.buff");
    app_->properties().set("history", app_->recentProjects().text());
    app_->properties().set("printer", "PDF");
    app_->exitApp(0, true);
    // Exit merges rather than overwrites. The history is this copy's project first, then the
    // shared entry, then the other copy's, joined by "|". The other copy's report.layout stays,
    // and this copy's printer and the version are written.
    EXPECT_EQ(readProperty(dataFolder(), "history"), "/p/mine.buff|/p/both.buff|/p/theirs.buff");
    EXPECT_EQ(readProperty(dataFolder(), "report.layout"), "2");
    EXPECT_EQ(readProperty(dataFolder(), "printer"), "PDF");
    EXPECT_EQ(readProperty(dataFolder(), "version"), "1.1.1.20");
}
