#include "ui/icr_app.h"

namespace qorva {

// Adding, renaming and deleting buffers is still being built; commandAvailable() keeps these
// commands greyed.

bool ICRApp::addBuffer() {
    return false;
}

bool ICRApp::editBuffer() {
    return false;
}

bool ICRApp::deleteBuffer() {
    return false;
}

} // namespace qorva
