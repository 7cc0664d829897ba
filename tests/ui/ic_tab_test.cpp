// The kit's tab strip: where a click lands, what select answers, what it reports, and its
// default corner colour.

#include "ui/kit/ic_tab.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qorva;

namespace {

class KitTab : public ::testing::Test {
protected:
    void SetUp() override {
        tabs.resize(300, 30);
        tabs.addTab("Data", "The buffer's inputs");
        tabs.addTab("Info", "Description and notes");
        tabs.options().set("comment.hint", "Pick a page");
    }
    ICTab tabs{5};
};

TEST_F(KitTab, HitTest) {
    const QRect data = tabs.tabRect(0);
    const QRect info = tabs.tabRect(1);
    const int lower = std::atoi(tabs.options().get("line.lower").c_str());
    const int right = std::atoi(tabs.options().get("line.right").c_str());
    ASSERT_EQ(data.left(), 20);                   // "offset"
    ASSERT_EQ(info.left(), data.right() + 1 + 4); // "gap"
    struct Case {
        QPoint at;
        int tab;
    } const cases[] = {
        {data.center(), 0},
        {info.center(), 1},
        {QPoint(19, data.center().y()), -1},        // left of the offset
        {QPoint(right + 1, info.center().y()), -1}, // right of the last tab
        {QPoint(299, 5), -1},
        {QPoint(info.center().x(), -1), -1},        // above the strip
        {QPoint(info.center().x(), 30), -1},        // below it
        {QPoint(info.center().x(), lower - 1), 1},  // an unselected tab reaches the lower line
        {QPoint(data.center().x(), lower - 3), -1}, // the selected one stops 3 above it
        {QPoint(data.center().x(), lower - 4), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tabs.hitTest(c.at), c.tab) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(KitTab, SelectAndClick) {
    QSignalSpy messages(&tabs, &ICControl::controlMessage);
    EXPECT_EQ(tabs.select(tabs.count()), -1);
    EXPECT_EQ(tabs.select(-1), -1);
    EXPECT_EQ(tabs.selected(), 0);
    EXPECT_EQ(messages.count(), 0);

    EXPECT_EQ(tabs.select(1, false), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(tabs.select(0), 0);
    ASSERT_EQ(messages.count(), 1);
    const auto m = messages.at(0).at(0).value<DProps>();
    EXPECT_EQ(m.get("msg"), "WM_COMMAND");
    EXPECT_EQ(m.get("id"), "5");
    EXPECT_EQ(m.get("type"), "tab");
    EXPECT_EQ(m.get("tab"), "0");

    tabs.show();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    EXPECT_EQ(tabs.selected(), 1);
    EXPECT_EQ(messages.count(), 2);
    // A click right of the last tab selects nothing.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(290, 10));
    EXPECT_EQ(tabs.selected(), 1);
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(KitTab, FollowsASizeChangeWhileHidden) {
    tabs.resize(300, 44);
    // The selected tab reaches down to the line under the strip ("bottom" 1 row above the edge).
    EXPECT_EQ(tabs.tabRect(0).bottom(), 44 - 1 - 1);
    EXPECT_EQ(tabs.hitTest(QPoint(tabs.tabRect(1).center().x(), 42)), 1);
}

TEST_F(KitTab, Hints) {
    DProps hint;
    ASSERT_TRUE(tabs.hintInfo(tabs.tabRect(1).center(), hint));
    EXPECT_EQ(hint.get("head"), "Info");
    EXPECT_EQ(hint.get("text"), "Description and notes");
    ASSERT_TRUE(tabs.hintInfo(QPoint(290, 10), hint));
    EXPECT_EQ(hint.get("text"), "Pick a page");
}

TEST_F(KitTab, CornersDefaultToLightGrey) {
    const QImage face = tabs.grab().toImage();
    for (int i = 0; i < tabs.count(); ++i) {
        EXPECT_EQ(face.pixelColor(tabs.tabRect(i).topLeft()), QColor(195, 195, 195)) << i;
        EXPECT_EQ(face.pixelColor(tabs.tabRect(i).topRight()), QColor(195, 195, 195)) << i;
    }
    tabs.options().set("color.tab.corner", "10, 20, 30");
    EXPECT_EQ(tabs.grab().toImage().pixelColor(tabs.tabRect(1).topLeft()), QColor(10, 20, 30));
}

} // namespace
