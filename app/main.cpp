// QORVA Buffer: the desktop program.

#include "ui/icr_app.h"

int main(int argc, char** argv) {
    qorva::ICRApp app(argc, argv);
    // The application object has taken its own options (-platform and the like) out of argv.
    app.start(argc, argv);
    return qorva::ICRApp::exec();
}
