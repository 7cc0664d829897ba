/*
 * Checks the start-up splash and the named colour table. A status set before showCaption is
 * dropped, and after closeSplash the splash is neither shown nor visible. Colour names are matched
 * case-sensitively, and an unknown or empty name gives black.
 */
#include "report/named_colours.h"
#include "ui/dlg_startup.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace qorva;

TEST(DlgStartup, StatusBeforeShowingIsDropped) {
    QFont caption("Tahoma");
    caption.setPixelSize(12);
    caption.setBold(true);
    DlgStartup splash(namedColour("splash.back"), &caption, nullptr);
    splash.setStatus("Loading settings...");
    EXPECT_EQ(splash.status(), "");
    EXPECT_FALSE(splash.shown());

    splash.showCaption("QORVA Buffer 1.1.1");
    EXPECT_TRUE(splash.shown());
    EXPECT_EQ(splash.caption(), "QORVA Buffer 1.1.1");
    splash.setStatus("Cleaning up temporary files...");
    EXPECT_EQ(splash.status(), "Cleaning up temporary files...");
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(255, 255, 255));

    splash.closeSplash();
    EXPECT_FALSE(splash.shown());
    EXPECT_FALSE(splash.isVisible());
}

TEST(NamedColours, TableAndFallback) {
    EXPECT_EQ(namedColour("panel.back"), QColor(252, 252, 255));
    EXPECT_EQ(namedColour("splash.back"), QColor(255, 255, 255));
    EXPECT_EQ(namedColour("report.back"), QColor(240, 240, 240));
    EXPECT_EQ(namedColour("Panel.Back"), QColor(0, 0, 0));
    EXPECT_EQ(namedColour(""), QColor(0, 0, 0));
}
