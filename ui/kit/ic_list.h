#pragma once

// A report list (rows and columns) with a hint per cell. The list itself is an ordinary
// QTreeWidget (view()) that fills the control; the kit adds the cell under the mouse at the
// last press (recorded before the view reacts to it), cell hit tests and the per-cell hints the
// hint window shows: the cell's own hint, else the owner's hint for its row.
//
//     auto* list = panel->addControl(new ICList(kBufferList, panel));
//     list->setLabel("Buffers");                    // accessible name of control and view
//     list->view()->setHeaderLabels({...});
//     list->setCellHint(row, column, "...");
//     list->setRowHintProvider([](int row) { return UString(...); });

#include "ui/kit/ic_control.h"

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace qorva {

class ICList : public ICControl {
    Q_OBJECT
public:
    struct Cell {
        int row = -1;    // index of the top-level item, -1 for none
        int column = -1; // -1 for none
        bool operator==(const Cell&) const = default;
    };

    explicit ICList(int id, QWidget* parent = nullptr, long group = 0);
    ~ICList() override;

    QTreeWidget* view() const { return view_; }
    // The name screen readers give the list (the label beside it).
    void setLabel(const QString& label);

    // The cell at point (this control's coordinates).
    Cell hitTest(QPoint point) const;
    // The cell under the mouse at the last press of the left button.
    Cell pressedCell() const { return pressed_; }

    // Hints: a cell's own hint wins; otherwise the provider's hint for the row.
    void setCellHint(int row, int column, std::string_view hint);
    UString cellHint(int row, int column) const;
    void setRowHintProvider(std::function<UString(int row)> provider);

    bool hintInfo(QPoint pos, DProps& hint) const override;

    static constexpr int kHintRole = Qt::UserRole + 701;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void eraseBackground(QPainter& p, const QRect& clip) override;
    void draw(QPainter& p, const QRect& clip) override;

private:
    QTreeWidget* view_;
    Cell pressed_;
    std::function<UString(int)> rowHint_;
};

} // namespace qorva
