// The hint window: where it goes at the four edges of the work area, and when it shows, follows
// and goes.

#include "ui/kit/ic_button.h"
#include "ui/kit/ic_hint.h"
#include "ui/kit/ic_panel.h"
#include "ui/kit/ic_tab.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

TEST(KitHint, PlacementAtTheEdges) {
    const QRect area(100, 50, 800, 600); // right edge 900, bottom edge 650
    const QSize size(120, 40);
    struct Case {
        const char* where;
        QPoint cursor;
        QPoint hint;
    } const cases[] = {
        {"middle", {400, 300}, {415, 305}},
        {"left edge", {100, 300}, {115, 305}},
        {"right edge: ends 5 before it", {850, 300}, {900 - 5 - 120, 305}},
        {"bottom edge: ends 5 above the cursor", {400, 640}, {415, 640 - 5 - 40}},
        {"top edge", {400, 50}, {415, 55}},
        {"above the top: 5 below it", {400, 20}, {415, 55}},
        {"bottom right corner", {895, 645}, {775, 600}},
        {"just fits at the bottom", {400, 605}, {415, 610}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ICHint::placement(c.cursor, size, area), c.hint) << c.where;
    }
    // A hint taller than the room above the cursor still starts 5 below the top.
    EXPECT_EQ(ICHint::placement({400, 80}, QSize(120, 700), area).y(), 55);
    // Wider than the work area: starts at its left edge.
    EXPECT_EQ(ICHint::placement({400, 300}, QSize(1000, 40), area).x(), 100);
}

TEST(KitHint, MovesOnlyBeyondOnePixel) {
    EXPECT_FALSE(ICHint::wouldMove({10, 10}, {11, 9}));
    EXPECT_TRUE(ICHint::wouldMove({10, 10}, {12, 10}));
    EXPECT_TRUE(ICHint::wouldMove({10, 10}, {10, 8}));
}

TEST(KitHint, ShowsAfterTheDelayAndGoesAfterTheDisplayTime) {
    ICPanel panel(1);
    panel.setGeometry(0, 0, 300, 100);
    auto* button = panel.addControl(new ICButton(2, "#BPLUS24#Add Buffer", &panel));
    auto* quiet = panel.addControl(new ICButton(3, "Close", &panel));
    button->setGeometry(10, 10, 40, 40);
    quiet->setGeometry(100, 10, 60, 40);
    panel.show();

    ICHint hint(&panel);
    QPoint cursor = panel.mapToGlobal(QPoint(20, 20));
    hint.setCursorSource([&] { return cursor; });
    hint.setWorkAreaSource([](QPoint) { return QRect(0, 0, 1920, 1080); });

    hint.poll(0);
    EXPECT_FALSE(hint.isVisible());
    hint.poll(ICHint::kShowDelay - ICHint::kTick);
    EXPECT_FALSE(hint.isVisible());
    hint.poll(ICHint::kShowDelay);
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), "Add Buffer");
    EXPECT_EQ(hint.pos(), ICHint::placement(cursor, hint.size(), QRect(0, 0, 1920, 1080)));
    hint.poll(ICHint::kShowDelay + ICHint::kDisplayTime - ICHint::kTick);
    EXPECT_TRUE(hint.isVisible());
    hint.poll(ICHint::kShowDelay + ICHint::kDisplayTime);
    EXPECT_FALSE(hint.isVisible());
    // Shown once for its full time: it waits for the cursor to go elsewhere.
    hint.poll(20000);
    EXPECT_FALSE(hint.isVisible());

    // A control without a hint hides nothing and shows nothing; back on the button the delay
    // starts again.
    cursor = panel.mapToGlobal(QPoint(120, 20));
    hint.poll(21000);
    EXPECT_EQ(hint.source(), nullptr);
    cursor = panel.mapToGlobal(QPoint(20, 20));
    hint.poll(22000);
    hint.poll(22000 + ICHint::kShowDelay);
    EXPECT_TRUE(hint.isVisible());
    // Leaving the control hides it at once.
    cursor = panel.mapToGlobal(QPoint(250, 80));
    hint.poll(23600);
    EXPECT_FALSE(hint.isVisible());
}

TEST(KitHint, DynamicHintFollowsTheCursorAcrossTabs) {
    ICPanel panel(1);
    panel.setGeometry(0, 0, 300, 60);
    auto* tabs = panel.addControl(new ICTab(2, &panel));
    tabs->setGeometry(0, 0, 300, 30);
    tabs->addTab("Data", "Inputs");
    tabs->addTab("Info", "Notes");
    panel.show();

    ICHint hint(&panel);
    QPoint cursor = tabs->mapToGlobal(tabs->tabRect(0).center());
    hint.setCursorSource([&] { return cursor; });
    const QRect area(0, 0, 1920, 1080);
    hint.setWorkAreaSource([&](QPoint) { return area; });
    hint.poll(0);
    hint.poll(ICHint::kShowDelay);
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), "Inputs");
    EXPECT_TRUE(hint.dynamic());

    // Onto the next tab: the shown hint takes the new text at once and moves along.
    cursor = tabs->mapToGlobal(tabs->tabRect(1).center());
    hint.poll(ICHint::kShowDelay + ICHint::kTick);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), "Notes");
    EXPECT_EQ(hint.pos(), ICHint::placement(cursor, hint.size(), area));
    // A one-pixel wobble does not move it.
    const QPoint before = hint.pos();
    cursor += QPoint(1, 0);
    hint.poll(ICHint::kShowDelay + 2 * ICHint::kTick);
    EXPECT_EQ(hint.pos(), before);
}

} // namespace
