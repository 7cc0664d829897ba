// Kit panels: the control map, groups, the background colour every control erases with, the
// bottom border, and the reports passed on to the owner.

#include "ui/kit/ic_back.h"
#include "ui/kit/ic_button.h"
#include "ui/kit/ic_panel.h"
#include "ui/kit/ic_static.h"
#include "ui/kit/ic_tab.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace qorva;

namespace {

TEST(KitPanel, MapAndGroups) {
    ICPanel panel(9);
    auto* a = panel.addControl(new ICButton(1, "A", &panel, 1));
    auto* b = panel.addControl(new ICButton(2, "B", &panel, 2));
    auto* c = panel.addControl(new ICStatic(3, "C", &panel, 2));
    EXPECT_EQ(panel.control(2), b);
    EXPECT_EQ(panel.control(4), nullptr);

    panel.enableGroup(2, false);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(c->isEnabled());
    panel.enableGroup(0, true);
    EXPECT_TRUE(b->isEnabled() && c->isEnabled());
    // The panel is shown before any group is hidden because a child of a hidden parent reads as
    // invisible, so isVisible could not tell the groups apart.
    panel.show();
    panel.showGroup(1, false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // Group 0 acts on every control here, as it did for enableGroup above, so this hides b and c
    // together.
    panel.showGroup(0, false);
    EXPECT_FALSE(b->isVisible() || c->isVisible());

    // A second control under an identifier replaces the first; a deleted one leaves the map.
    auto* b2 = panel.addControl(new ICButton(2, "B2", &panel));
    EXPECT_EQ(panel.control(2), b2);
    // The old b is still a child of the panel but no longer in the map, so its click sends no
    // command; only b2, the control now under identifier 2, reaches the panel's command signal.
    QSignalSpy command(&panel, &ICPanel::command);
    b->click();
    EXPECT_EQ(command.count(), 0);
    b2->click();
    EXPECT_EQ(command.count(), 1);
    delete b2;
    EXPECT_EQ(panel.control(2), nullptr);
    // controls() follows the map rather than the children: after b2 is deleted only a and c
    // remain, although the replaced b still exists.
    EXPECT_EQ(panel.controls().count(), 2u);
}

TEST(KitPanel, ControlMessagesReachTheOwner) {
    ICPanel panel(11);
    auto* tabs = panel.addControl(new ICTab(4, &panel));
    tabs->addTab("One");
    tabs->addTab("Two");
    QSignalSpy messages(&panel, &ICPanel::controlMessage);
    tabs->select(1);
    ASSERT_EQ(messages.count(), 1);
    // The first argument is the panel's own identifier, 11, not the tab strip's 4; the report
    // itself comes second as a DProps whose "tab" entry holds the index as text.
    EXPECT_EQ(messages.at(0).at(0).toInt(), 11);
    EXPECT_EQ(messages.at(0).at(1).value<DProps>().get("tab"), "1");
}

TEST(KitPanel, BackgroundBehindControls) {
    // Without a panel, a control erases with the palette's button colour.
    QWidget plain;
    plain.resize(100, 40);
    auto* loose = new ICStatic(1, "", &plain);
    loose->setGeometry(0, 0, 50, 20);
    EXPECT_EQ(loose->parentBackground(), loose->palette().color(QPalette::Button));
    EXPECT_EQ(loose->grab().toImage().pixelColor(5, 5), loose->palette().color(QPalette::Button));

    ICPanel panel(1);
    panel.resize(200, 100);
    panel.setBackground(QColor(10, 120, 200));
    auto* label = panel.addControl(new ICStatic(2, "", &panel));
    label->setGeometry(150, 60, 40, 30);
    EXPECT_EQ(label->grab().toImage().pixelColor(5, 5), QColor(10, 120, 200));

    // An image background beside it answers for its own area.
    auto* back = panel.addControl(new ICBack(3, "${color.back:#203040}", &panel));
    back->setGeometry(0, 0, 100, 50);
    label->setGeometry(10, 10, 40, 20);
    EXPECT_EQ(label->parentBackground(), QColor(0x20, 0x30, 0x40));
    label->setGeometry(150, 60, 40, 30);
    EXPECT_EQ(label->parentBackground(), QColor(10, 120, 200));
}

TEST(KitPanel, BottomBorder) {
    ICPanel panel(1);
    panel.resize(120, 50);
    panel.setBackground(Qt::white);
    EXPECT_EQ(panel.grab().toImage().pixelColor(60, 49), QColor(Qt::white));
    panel.setBottomBorder(true);
    const QImage face = panel.grab().toImage();
    // With the border on, the bottom three rows (47 to 49 of a 50-high panel) take fixed colours;
    // row 46 above them keeps the panel background.
    EXPECT_EQ(face.pixelColor(60, 47), QColor(240, 240, 240));
    EXPECT_EQ(face.pixelColor(60, 48), QColor(180, 180, 180));
    EXPECT_EQ(face.pixelColor(60, 49), QColor(200, 191, 231));
    EXPECT_EQ(face.pixelColor(60, 46), QColor(Qt::white));
}

} // namespace
