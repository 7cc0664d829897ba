#pragma once

#include "report/font_substitutions.h"

#include <QByteArray>
#include <QGuiApplication>

namespace qorva::bench {

// A4 at drawing scale 1, in pixels: the page bitmap the report benchmarks draw on.
inline constexpr int kPageWidth = 2100;
inline constexpr int kPageHeight = 2970;

// The report benchmarks draw with Qt Gui; one application object serves them all, offscreen
// unless a platform was chosen.
inline void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    static int argc = 1;
    static char name[] = "qorva_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives to the end of the process on purpose
    setUpFontSubstitutions();
}

} // namespace qorva::bench
