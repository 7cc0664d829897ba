/*
 * Once per process, this registers the Tahoma font files found in the wine fonts folder with the
 * Qt font database. It then installs QFont substitutions for a fixed table of faces from another
 * platform, and reports whether the main substitute families are installed. std::call_once guards
 * the work, so every later call returns the result of the first one.
 */
#include "report/font_substitutions.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <mutex>

namespace qorva {

namespace {

// Tahoma comes with the wine fonts, which live outside fontconfig's search path.
constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                        "/usr/share/wine/fonts/tahomabd.ttf"};

struct Substitution {
    const char* face;
    QStringList substitutes;
};

bool setUp() {
    bool tahoma = false;
    for (const char* file : kTahomaFiles) {
        // A file is registered only if it exists, and either of the two files counts as having
        // Tahoma.
        if (QFile::exists(QString::fromLatin1(file)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0) {
            tahoma = true;
        }
    }
    const QStringList sans{QStringLiteral("DejaVu Sans")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    const Substitution table[] = {
        {"Calibri", {QStringLiteral("Carlito"), QStringLiteral("DejaVu Sans")}},
        {"Cambria", {QStringLiteral("Caladea"), QStringLiteral("DejaVu Serif")}},
        {"Courier New", mono},
        {"Consolas", mono},
        {"Courier", mono},
        {"Candara", sans},
        {"Corbel", sans},
        {"Segoe UI", sans},
        {"Segoe UI Semibold", sans},
        {"Trebuchet MS", sans},
        {"Nina", sans},
        {"Tahoma", sans}, // only consulted when the registered Tahoma is missing
    };
    for (const Substitution& s : table) {
        QFont::insertSubstitutions(QString::fromLatin1(s.face), s.substitutes);
    }

    const QStringList families = QFontDatabase::families();
    // The result starts from the Tahoma result, so a missing Tahoma makes it false even when every
    // substitute is installed.
    bool complete = tahoma;
    // Only these four families are checked; the others named in the table do not affect the
    // result.
    for (const char* face : {"Carlito", "Caladea", "Liberation Mono", "DejaVu Sans"}) {
        complete = complete && families.contains(QString::fromLatin1(face), Qt::CaseInsensitive);
    }
    return complete;
}

} // namespace

bool setUpFontSubstitutions() {
    static std::once_flag once;
    static bool complete = false;
    // call_once also makes concurrent first calls wait, so setUp runs once and every caller sees
    // its result.
    std::call_once(once, [] { complete = setUp(); });
    return complete;
}

} // namespace qorva
