/*
 * Implements the report list: a QTreeWidget fills the control through a margin-free layout, and
 * the control watches the view's viewport for left presses, so the pressed cell is recorded before
 * the view handles the press. Hit tests map control coordinates into the viewport and answer only
 * top-level items. Hints come from an item data role per cell and fall back to the row provider.
 * They are answered as dynamic, so the hint window changes its text as the cursor crosses cells.
 */
#include "ui/kit/ic_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorva {

ICList::ICList(int id, QWidget* parent, long group)
    : ICControl(id, parent, group)
    , view_(new QTreeWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    // The filter lets eventFilter see viewport presses before the tree widget does; mouse tracking
    // delivers move events to the viewport even with no button held.
    view_->viewport()->installEventFilter(this);
    view_->viewport()->setMouseTracking(true);
    // Focus given to the control passes on to the view.
    setFocusProxy(view_);
}

ICList::~ICList() = default;

void ICList::setLabel(const QString& label) {
    setAccessibleName(label);
    view_->setAccessibleName(label);
}

ICList::Cell ICList::hitTest(QPoint point) const {
    // point is in this control's coordinates; a point on the header or the frame lies outside the
    // viewport rect and answers the empty cell {-1, -1}.
    const QPoint inViewport = view_->viewport()->mapFrom(this, point);
    if (!view_->viewport()->rect().contains(inViewport)) {
        return {};
    }
    QTreeWidgetItem* item = view_->itemAt(inViewport);
    // Child items answer no cell, since row indexes count only top-level items.
    if (!item || item->parent()) {
        return {};
    }
    // logicalIndexAt gives -1 right of the last column, so the row can be valid while the column
    // is -1.
    const int column = view_->header()->logicalIndexAt(inViewport.x());
    return Cell{view_->indexOfTopLevelItem(item), column};
}

void ICList::setCellHint(int row, int column, std::string_view hint) {
    QTreeWidgetItem* item = view_->topLevelItem(row);
    // A missing row or a negative column is ignored without notice.
    if (item && column >= 0) {
        item->setData(column, kHintRole, kitQString(hint));
    }
}

UString ICList::cellHint(int row, int column) const {
    const QTreeWidgetItem* item = view_->topLevelItem(row);
    if (!item || column < 0) {
        return {};
    }
    return item->data(column, kHintRole).toString().toStdString();
}

void ICList::setRowHintProvider(std::function<UString(int row)> provider) {
    rowHint_ = std::move(provider);
}

bool ICList::hintInfo(QPoint pos, DProps& hint) const {
    const Cell cell = hitTest(pos);
    if (cell.row < 0) {
        return false;
    }
    UString text = cellHint(cell.row, cell.column);
    // An empty cell hint, including the one for column -1, falls back to the owner's row hint.
    if (text.empty() && rowHint_) {
        text = rowHint_(cell.row);
    }
    return answerHint(hint, "", text, true);
}

bool ICList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view_->viewport() && e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            // The press position is mapped back to control coordinates because hitTest expects
            // them; the event then still goes on to the base filter and the view.
            pressed_ = hitTest(view_->viewport()->mapTo(this, me->position().toPoint()));
        }
    }
    return ICControl::eventFilter(watched, e);
}

void ICList::eraseBackground(QPainter&, const QRect&) {}

void ICList::draw(QPainter&, const QRect&) {}

} // namespace qorva
