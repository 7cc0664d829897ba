// What screen readers see of the kit: buttons are push buttons that can be pressed, a tab strip
// is a list of page tabs that can be selected, labels are static text; all named.

#include "ui/kit/ic_button.h"
#include "ui/kit/ic_static.h"
#include "ui/kit/ic_tab.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qorva;

namespace {

TEST(KitAccessible, ButtonIsAPushButton) {
    // In "#BPLUS24#Add Buffer" the part between the # marks names an image, so the accessible name
    // is only "Add Buffer"; the press action emits clicked once, as a mouse click would.
    ICButton button(7, "#BPLUS24#Add Buffer");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Add Buffer");
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(&button, &ICControl::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);

    // The interface fetched at the start follows later changes: with "Create#BNEW24#New project"
    // the name is the text before the image, "Create", and disabling the button sets the disabled
    // state.
    button.setText("Create#BNEW24#New project");
    EXPECT_EQ(a->text(QAccessible::Name), "Create");
    button.setEnabled(false);
    EXPECT_TRUE(a->state().disabled);
}

TEST(KitAccessible, TabStripExposesPageTabs) {
    ICTab tabs(3);
    tabs.resize(200, 30);
    tabs.setAccessibleName("Pages");
    tabs.addTab("Data", "Inputs");
    tabs.addTab("Info", "Notes");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&tabs);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::PageTabList);
    EXPECT_EQ(a->text(QAccessible::Name), "Pages");
    ASSERT_EQ(a->childCount(), 2);
    // Each tab is a child of the strip's interface, in tab order, pointing back to the strip as
    // its parent.
    QAccessibleInterface* info = a->child(1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->role(), QAccessible::PageTab);
    EXPECT_EQ(info->text(QAccessible::Name), "Info");
    EXPECT_EQ(a->indexOfChild(info), 1);
    EXPECT_EQ(info->parent(), a);
    EXPECT_FALSE(info->state().selected);
    // Pressing a tab's child selects that page, and the selected state moves from child 0 to child
    // 1.
    info->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs.selected(), 1);
    EXPECT_TRUE(info->state().selected);
    EXPECT_FALSE(a->child(0)->state().selected);
}

TEST(KitAccessible, LabelIsStaticText) {
    // The image marker after "Buffers" is left out of the name, as it is for buttons.
    ICStatic label(1, "Buffers#BREPORT24#");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), "Buffers");
}

} // namespace
