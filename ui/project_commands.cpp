/*
 * Implements ICRApp's file commands: creating, opening and saving projects, the recent-project
 * popup, viewing and cleaning the log, showing help and launching files. Commands that would drop
 * a modified project ask leaveCheck first. Failures become translated message boxes, with errno
 * mapped through reasonFor to a message key and built-in text. A successful open or save remembers
 * the path in the recent list, persisted under "history", updates the title, writes a log line and
 * raises an application event. Loading and saving run inside a BusyPeriod.
 */
#include "core/paths.h"
#include "core/text.h"
#include "project/project_file.h"
#include "ui/busy_period.h"
#include "ui/dlg_project.h"
#include "ui/icr_app.h"
#include "ui/icr_window.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilter = "Buffer project files (*.buff)";

// A message key plus the built-in text used when translations lack it.
struct Reason {
    const char* key;
    const char* builtin;
};

// Why a project file could not be read or written, in the user's words.
Reason reasonFor(int error, bool writing) {
    // ENOENT means a missing folder when writing, because the file itself is about to be created.
    // The default's "${error}" is filled by callers with strerror text.
    switch (error) {
    case ENOENT:
        return writing ? Reason{"file.nofolder", "Its folder does not exist."}
                       : Reason{"file.missing", "The file does not exist."};
    case ENOTDIR:
        return {"file.nofolder", "Its folder does not exist."};
    case EACCES:
    case EPERM:
    case EROFS:
        return writing ? Reason{"file.nowrite", "You have no permission to write there."}
                       : Reason{"file.noread", "You have no permission to read it."};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {"file.full", "The disk is full."};
    case EISDIR:
        return {"file.isfolder", "It is a folder, not a file."};
    default:
        return {"file.error", "${error}"};
    }
}

// The path's file extension must be exactly "buff"; anything else gets ".buff" added (only
// "buff" after a trailing dot), so "recipe.BUFF" becomes "recipe.BUFF.buff".
UString withProjectExtension(std::string_view path) {
    UString result(path);
    if (splitPath(path).extension == ".buff")
        return result;
    if (!result.empty() && result.back() == '.')
        result += ICRApp::kProjectExtension;
    else
        result += "." + UString(ICRApp::kProjectExtension);
    return result;
}

// errno of opening path for reading, 0 when it opens.
int readError(const UString& path) {
    // A probe open run before ProjectFile::load, which answers only true or false, to get an
    // errno. Opening a folder read-only succeeds on POSIX, so fstat detects folders and reports
    // EISDIR; if fstat fails the answer is 0.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    const int error = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    return error;
}

} // namespace

bool ICRApp::leaveCheck() {
    // An unmodified project passes without a question; only Yes lets a modified one go.
    if (!project().isModified())
        return true;
    const MessageText text = translations().message(
        "proj.leave", "Project has been changed.\\r\\nContinue anyway?", variables());
    return messageBox(text.text, UPrompts::Buttons::YesNo, UPrompts::Icon::Question) ==
           UPrompts::Answer::Yes;
}

bool ICRApp::createProject() {
    if (!leaveCheck())
        return false;
    // Defaults the dialog edits in place; only name and desc are read back.
    DProps tree;
    tree.set("name", "Project");
    tree.set("desc", "");
    tree.set("title", "title.solution");
    DProps texts;
    translations().sectionFor(DlgProject::kSection, texts);
    bool created = false;
    {
        DlgProject dialog(tree, texts, fonts(), mainWindow());
        if (dialog.exec() == 1) {
            DCSSolution fresh;
            fresh.setGlobals(globals());
            // A failed create leaves the current project in place.
            created = fresh.create(tree.get("name"), tree.get("desc"));
            if (created) {
                replaceProject(std::move(fresh));
                if (mainWindow())
                    mainWindow()->notify(Notify::ProjectLoaded);
            }
        }
    }
    // This runs whether or not a project was created, so the window also refreshes after a
    // cancelled dialog.
    if (ICRWindow* window = mainWindow()) {
        window->notify(Notify::SelectionChanged);
        window->notify(Notify::ContentChanged);
    }
    forgetTitleState();
    setWindowTitle(false);
    return created;
}

bool ICRApp::openProject(std::string_view requested) {
    UString path(requested);
    // A path from the command line is relative to where the program was started; the title and
    // the recent list need it whole.
    if (!path.empty()) {
        // If absolute() fails the path stays as given. lexically_normal drops "." and "..":
        // "./a/../p.buff" started in /home/u becomes /home/u/p.buff.
        std::error_code ec;
        const fs::path whole = fs::absolute(fs::path(path), ec);
        if (!ec)
            path = whole.lexically_normal().string();
    }
    // A file that is gone is said before anything is asked: leaving the project for it would be
    // pointless.
    if (!path.empty() && pathKind(path) == PathKind::None) {
        projectFileError("proj.notfound", "Project file ${file} was not found.", path, {});
        // The history property is rewritten only when an entry was actually removed.
        if (recentProjects().remove(path)) {
            properties().set("history", recentProjects().text(), true);
            rebuildRecentMenu();
        }
        return false;
    }
    if (!leaveCheck())
        return false;
    if (path.empty()) {
        UPrompts::FileRequest request;
        request.title = Translations::text(globals(), "project.open", "Open Project");
        request.filter = UString(kFilter);
        request.folder = dialogFolder(openFolder_);
        // A cancelled dialog or an empty name ends the command without changes. The folder is
        // remembered even if the file then turns out missing.
        const std::optional<UString> chosen = prompts().openFileName(mainWindow(), request);
        if (!chosen || chosen->empty())
            return false;
        path = *chosen;
        openFolder_ = splitPath(path).folder;
        if (pathKind(path) == PathKind::None) {
            projectFileError("proj.notfound", "Project file ${file} was not found.", path, {});
            return false;
        }
    }

    DCSSolution loaded;
    loaded.setGlobals(globals());
    int error = 0;
    bool ok = false;
    {
        // The busy period covers only the probe and the load, so error boxes appear after it ends.
        const BusyPeriod busy(*this);
        error = readError(path);
        // The load is tried only when the probe opened the file.
        ok = error == 0 && ProjectFile::load(loaded, path);
    }
    if (!ok) {
        UString reason;
        if (error != 0) {
            const Reason r = reasonFor(error, false);
            DProps vars = variables();
            vars.set("error", std::strerror(error));
            reason = expandWith(messages().get(r.key, r.builtin), vars);
        } else if (std::error_code ec; fs::file_size(path, ec) == 0 && !ec) {
            reason = messages().get("file.empty", "The file is empty.");
        } else {
            reason = messages().get("file.notproject", "It is not a project file.");
        }
        projectFileError("proj.open.error", "Cannot open project ${file}.\\r\\n${reason}", path,
                         reason);
        return false;
    }

    // Title state is forgotten before the title is set, so a freshly opened project starts
    // unchanged.
    const BusyPeriod busy(*this);
    replaceProject(std::move(loaded));
    forgetTitleState();
    rememberRecent(path);
    setWindowTitle(false);
    log().log(std::nullopt, "Project loaded " + path);
    raiseEvent(AppEvent::ProjectOpened);
    return true;
}

bool ICRApp::saveProject(bool saveAs) {
    // An empty path means the project was never saved, so a name is always asked for.
    UString path = project().filePath();
    if (saveAs || path.empty()) {
        UPrompts::FileRequest request;
        request.title = Translations::text(globals(), "project.save", "Save Project As...");
        request.filter = UString(kFilter);
        request.folder = dialogFolder(saveFolder_);
        // For a never-saved project the name and extension are both empty.
        request.fileName = splitPath(path).name + splitPath(path).extension;
        // The dialog adds the extension itself, so its overwrite question is about the file that
        // will really be written.
        request.defaultSuffix = UString(kProjectExtension);
        const std::optional<UString> chosen = prompts().saveFileName(mainWindow(), request);
        if (!chosen || chosen->empty())
            return false;
        // The folder is remembered even if the overwrite question is later answered No.
        saveFolder_ = splitPath(*chosen).folder;
        path = withProjectExtension(*chosen);
        // Asks only when the extension was added and the resulting file exists: choosing
        // "recipe.BUFF" with "recipe.BUFF.buff" present asks. An unchanged name was already
        // confirmed by the dialog.
        if (path != *chosen && pathKind(path) != PathKind::None) {
            DProps vars = variables();
            vars.set("file", path);
            const MessageText question = translations().message(
                "proj.overwrite", "${file} already exists.\\r\\nDo you want to replace it?", vars);
            if (messageBox(question.text, UPrompts::Buttons::YesNo, UPrompts::Icon::Warning) !=
                UPrompts::Answer::Yes)
                return false;
        }
    }

    int error = 0;
    bool ok = false;
    {
        const BusyPeriod busy(*this);
        // On failure save stores an errno in error, which reasonFor maps with writing set.
        ok = ProjectFile::save(project(), path, &error);
    }
    if (!ok) {
        const Reason r = reasonFor(error, true);
        DProps vars = variables();
        vars.set("error", std::strerror(error));
        projectFileError("proj.save.error", "Cannot save project to ${file}.\\r\\n${reason}", path,
                         expandWith(messages().get(r.key, r.builtin), vars));
        return false;
    }
    // Unlike opening, the remembered title state is kept here.
    const BusyPeriod busy(*this);
    rememberRecent(path);
    setWindowTitle(false);
    log().log(std::nullopt, "Project saved to " + path);
    raiseEvent(AppEvent::ProjectSaved);
    return true;
}

bool ICRApp::showRecentPopup(QWidget* anchor) {
    ICRWindow* window = mainWindow();
    // False without a main window or with an empty recent list; otherwise the popup's own answer.
    if (window == nullptr || recentProjects().count() == 0)
        return false;
    return window->popUpRecent(anchor);
}

bool ICRApp::viewLog() {
    return launch(log().path());
}

bool ICRApp::cleanLog() {
    const MessageText text = translations().message(
        "log.delete", "Are you sure you want to delete log file?", variables());
    if (messageBox(text.text, UPrompts::Buttons::YesNo, UPrompts::Icon::Question) !=
        UPrompts::Answer::Yes)
        return false;
    // A failed clean reports the log path. On success the emptied log starts with the environment
    // line.
    if (!log().clean()) {
        DProps vars = variables();
        vars.set("file", log().path());
        const MessageText failed =
            translations().message("log.clean.error", "Cannot create the log file ${file}.", vars);
        messageBox(failed.text, UPrompts::Buttons::Ok, UPrompts::Icon::Stop);
        return false;
    }
    log().log(std::nullopt, environmentLine());
    return true;
}

bool ICRApp::showHelp() {
    return launch(joinPath(dataPath("HELP"), "index.html"));
}

bool ICRApp::launch(std::string_view path, QWidget* owner) {
    // Only an existing path is handed to the launcher. pathKind is checked again below to choose
    // between the missing and the failed message.
    if (pathKind(path) != PathKind::None && launcher().openUrl(ULauncher::localUrl(path)))
        return true;
    DProps vars = variables();
    vars.set("file", path);
    const UString key = pathKind(path) == PathKind::None ? "launch.missing" : "launch.error";
    const MessageText text =
        key == "launch.missing"
            ? translations().message(key, "${file} does not exist.", vars)
            : translations().message(
                  key, "No program could open ${file}.\\r\\nYou can open it from that place.",
                  vars);
    messageBox(text.text, UPrompts::Buttons::Ok, UPrompts::Icon::Stop, {}, owner);
    return false;
}

UString ICRApp::dialogFolder(const UString& usedLast) {
    // The last folder is reused only while it is still a folder. Otherwise the command uses QORVA
    // under the documents folder, or an empty string when it cannot be created.
    if (!usedLast.empty() && pathKind(usedLast) == PathKind::Folder)
        return usedLast;
    // The documents folder the desktop names (XDG_DOCUMENTS_DIR), else ~/Documents.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath() + QStringLiteral("/Documents");
    const UString folder = joinPath(documents.toStdString(), "QORVA");
    // A second try covers a parent that another program was creating at the same moment.
    if (makeFolders(folder) || makeFolders(folder))
        return folder;
    return {};
}

void ICRApp::rememberRecent(std::string_view path) {
    // History is rewritten only when add reports a change, but the menu is always rebuilt.
    if (recentProjects().add(path))
        properties().set("history", recentProjects().text(), true);
    rebuildRecentMenu();
}

void ICRApp::projectFileError(std::string_view key, std::string_view builtin, std::string_view path,
                              std::string_view reason) {
    // Sets both ${file} and ${reason}; messages without ${reason} pass an empty reason.
    DProps vars = variables();
    vars.set("file", path);
    vars.set("reason", reason);
    const MessageText text = translations().message(key, builtin, vars);
    messageBox(text.text, UPrompts::Buttons::Ok, UPrompts::Icon::Stop);
}

} // namespace qorva
