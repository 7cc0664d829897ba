/*
 * Maps a command number from the menu, header or project panel to the ICRApp action that carries
 * it out, once commandAvailable has allowed it. runCommand returns the action's own result, except
 * About, which always counts as done. Recent-project numbers are turned into an index into the
 * recent list.
 */
#include "ui/command_ids.h"
#include "ui/icr_app.h"

namespace qorva {

bool ICRApp::runCommand(int id) {
    // An unavailable command returns false before any action runs, so a Report with no buffers or
    // a recent number past the list's end never reaches the switch.
    if (!commandAvailable(id))
        return false;
    switch (id) {
    case kCmdCreate:
        return createProject();
    case kCmdOpen:
        return openProject({});
    case kCmdSave:
        return saveProject(false);
    case kCmdSaveAs:
        return saveProject(true);
    case kCmdSettings:
        return showSettings();
    case kCmdExit:
        return exitApp(0, true);
    case kCmdViewLog:
        return viewLog();
    case kCmdCleanLog:
        return cleanLog();
    case kCmdHelp:
        return showHelp();
    case kCmdAbout:
        showAbout();
        return true;
    case kCmdAddBuffer:
        return addBuffer();
    case kCmdEditBuffer:
        return editBuffer();
    case kCmdDeleteBuffer:
        return deleteBuffer();
    case kCmdReport:
        return showReports();
    case kCmdRecentPopup:
        return showRecentPopup();
    default:
        break;
    }
    // Example: id 32822 gives index 2 and opens the third recent path. The index is checked again
    // against the path list, so an index past its end returns false without opening anything.
    if (id >= kCmdRecentFirst && id <= kCmdRecentLast) {
        const auto& paths = recentProjects().paths();
        const auto index = static_cast<std::size_t>(id - kCmdRecentFirst);
        return index < paths.size() && openProject(paths[index]);
    }
    return false;
}

bool ICRApp::commandAvailable(int id) const {
    switch (id) {
    case kCmdCreate:
    case kCmdOpen:
    case kCmdSave:
    case kCmdSaveAs:
    case kCmdExit:
    case kCmdViewLog:
    case kCmdCleanLog:
    case kCmdHelp:
    case kCmdAbout:
    case kCmdAddBuffer:
    case kCmdEditBuffer:
    case kCmdDeleteBuffer:
    case kCmdSettings:
        return true;
    case kCmdReport:
        // Reports need at least one buffer in the project.
        return project().count() > 0;
    case kCmdRecentPopup:
        return recentProjects().count() > 0;
    default:
        if (id >= kCmdRecentFirst && id <= kCmdRecentLast)
            return id - kCmdRecentFirst < recentProjects().count();
        return false;
    }
}

} // namespace qorva
