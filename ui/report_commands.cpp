#include "ui/icr_app.h"

namespace qorva {

// The reports window and the printer settings are still being built; commandAvailable() keeps
// these commands greyed.

bool ICRApp::showReports() {
    return false;
}

bool ICRApp::showSettings() {
    return false;
}

} // namespace qorva
