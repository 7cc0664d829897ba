#include "ui/icr_app.h"

namespace qorva {

// The project workflow is still being built; commandAvailable() keeps its commands greyed.

bool ICRApp::leaveCheck() {
    return !project().isModified();
}

bool ICRApp::createProject() {
    return false;
}

bool ICRApp::openProject(std::string_view /*path*/) {
    return false;
}

bool ICRApp::saveProject(bool /*saveAs*/) {
    return false;
}

bool ICRApp::viewLog() {
    return false;
}

bool ICRApp::cleanLog() {
    return false;
}

bool ICRApp::showHelp() {
    return false;
}

} // namespace qorva
