// The kit's report list: the cell under a press and the hints per cell, with the owner's hint
// for a row as the fallback.

#include "ui/kit/ic_list.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qorva;

namespace {

TEST(KitList, CellsAndTheirHints) {
    ICList list(6);
    list.resize(300, 150);
    list.setLabel("Buffers");
    QTreeWidget* view = list.view();
    view->setHeaderLabels({"Buffer", "pH", "Volume"});
    view->header()->resizeSection(0, 120);
    view->header()->resizeSection(1, 60);
    for (const char* name : {"Tris", "HEPES", "MES"}) {
        view->addTopLevelItem(new QTreeWidgetItem(QStringList{name, "7.4", "1 L"}));
    }
    list.setCellHint(1, 1, "pKa 7.5 at 25 C");
    list.setRowHintProvider(
        [](int row) { return row == 2 ? UString("A Good's buffer") : UString(); });
    list.show();

    const auto centre = [&](int row, int column) {
        const QRect r = view->visualRect(view->model()->index(row, column));
        return view->viewport()->mapTo(&list, r.center());
    };
    EXPECT_EQ(list.hitTest(centre(1, 1)), (ICList::Cell{1, 1}));
    EXPECT_EQ(list.hitTest(centre(2, 2)), (ICList::Cell{2, 2}));
    EXPECT_EQ(list.hitTest(QPoint(10, 140)), ICList::Cell{}); // below the last row

    struct Case {
        int row, column;
        const char* text; // null: no hint
    } const cases[] = {
        {1, 1, "pKa 7.5 at 25 C"}, // the cell's own
        {2, 0, "A Good's buffer"}, // the owner's for the row
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        DProps hint;
        const bool has = list.hintInfo(centre(c.row, c.column), hint);
        EXPECT_EQ(has, c.text != nullptr) << c.row << "," << c.column;
        if (c.text) {
            EXPECT_EQ(hint.get("text"), c.text);
            EXPECT_EQ(hint.get("head"), "");
        }
    }

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 1)).center());
    EXPECT_EQ(list.pressedCell(), (ICList::Cell{2, 1}));
    EXPECT_EQ(view->currentItem(), view->topLevelItem(2));
    EXPECT_EQ(view->accessibleName(), "Buffers");
}

} // namespace
