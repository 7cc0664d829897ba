#pragma once

// A panel hosts kit controls and passes their reports on to its owner.
//
// Usage:
//     class WinControls : public ICPanel {
//     public:
//         explicit WinControls(QWidget* parent) : ICPanel(kPanelControls, parent) {
//             setObjectName("WinControls");
//             setBottomBorder(true);
//             auto* create = addControl(new ICButton(kCmdCreate, "Create#BNEW24#", this, 1));
//             ...                                   // place it with a layout or setGeometry
//             enableGroup(1, false);                // every control of group 1 greyed
//         }
//     protected:
//         void onControlClicked(int id) override { ... or ICPanel::onControlClicked(id); }
//     };
//     connect(panel, &ICPanel::command, owner, [](int panelId, int id) { ... });
//
// The panel's map refers to its controls by identifier and never owns them: the controls are
// the panel's child widgets, and one that is deleted leaves the map by itself. A control's
// clicked(id) becomes command(panelId, id) and its controlMessage(m) becomes
// controlMessage(panelId, m), unless a subclass handles them in onControlClicked /
// onControlMessage. The panel paints its background colour (which every control on it asks
// for through backgroundAt), then paintContent, then the optional bottom border.

#include "core/dprops.h"
#include "report/umap.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

namespace qorva {

class ICControl;

class ICPanel : public QWidget {
    Q_OBJECT
public:
    using ControlMap = UMap<long, ICControl*>;

    explicit ICPanel(int panelId, QWidget* parent = nullptr);
    ~ICPanel() override;

    int panelId() const { return panelId_; }

    // Puts control into the map under its identifier (replacing an entry of the same
    // identifier) and connects its reports; answers control, so it can wrap a new-expression.
    template <class Control>
    Control* addControl(Control* control) {
        addKitControl(control);
        return control;
    }
    void addKitControl(ICControl* control);
    // The control of an identifier, or null.
    ICControl* control(int id) const;
    const ControlMap& controls() const { return controls_; }

    // Shows or hides, enables or disables every control of group (0: every control).
    void showGroup(long group, bool show);
    void enableGroup(long group, bool enable);
    // The controls of group (0: every control) in identifier order.
    std::vector<ICControl*> groupControls(long group) const;

    // The colour the panel shows at point (panel coordinates): its background colour. Controls
    // erase their background with it; a panel that paints more than one colour answers per point.
    virtual QColor backgroundAt(QPoint point) const;
    QColor background() const { return background_; }
    void setBackground(QColor colour);

    // Three lines along the bottom edge (240, 240, 240; 180, 180, 180; 200, 191, 231).
    void setBottomBorder(bool on);
    bool bottomBorder() const { return bottomBorder_; }
    static constexpr int kBottomBorderHeight = 3;

    // Placement in a parent that stacks panels: the full width of the parent at the vertical
    // offset the query answers for this panel's identifier (0 without a query).
    void setOffsetQuery(std::function<int(int panelId)> query) { offsetQuery_ = std::move(query); }
    void placeInParent(bool repaintAll = false);
    // The client size remembered at the last placement or resize.
    QSize clientSize() const { return clientSize_; }

signals:
    void command(int panelId, int id);
    void controlMessage(int panelId, const qorva::DProps& message);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // What the panel draws itself over its background (below its controls).
    virtual void paintContent(QPainter& p);
    // A control was clicked; the base emits command.
    virtual void onControlClicked(int id);
    // A control sent a control message; the base emits controlMessage.
    virtual void onControlMessage(const DProps& message);

private:
    int panelId_;
    ControlMap controls_;
    QColor background_;
    bool bottomBorder_ = false;
    std::function<int(int)> offsetQuery_;
    QSize clientSize_;
};

} // namespace qorva
