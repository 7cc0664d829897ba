/*
 * Keeps the panel's identifier-to-control map in step with the controls' lifetimes and forwards
 * their clicked and controlMessage signals as panel signals tagged with panelId_. An entry leaves
 * the map when its control is destroyed, so the destructor disconnects every control before the
 * base QWidget destructor deletes the children. Group operations collect the matching controls
 * first and act on them afterwards. Painting fills the background, lets a subclass draw, then adds
 * the bottom border; placement stretches the panel across its parent at an offset the owner
 * supplies.
 */
#include "ui/kit/ic_panel.h"

#include "report/named_colours.h"
#include "ui/kit/ic_control.h"

#include <QPaintEvent>
#include <QPainter>

namespace qorva {

ICPanel::ICPanel(int panelId, QWidget* parent)
    : QWidget(parent)
    , panelId_(panelId)
    , background_(namedColour("panel.back")) {}

ICPanel::~ICPanel() {
    // The controls are deleted after this body, by ~QWidget: their farewell must not reach a
    // map that is gone by then.
    for (ICControl* c : groupControls(0)) {
        // Cuts every connection from the control to this panel, the destroyed handler included.
        disconnect(c, nullptr, this, nullptr);
    }
    controls_.clear();
}

void ICPanel::addKitControl(ICControl* control) {
    if (!control) {
        return;
    }
    const long id = control->id();
    // A different control already under this identifier keeps existing as a child widget but stops
    // reporting to this panel.
    if (ICControl* old = controls_.value(id); old && old != control) {
        disconnect(old, nullptr, this, nullptr);
    }
    controls_.insert(id, control);
    connect(control, &ICControl::clicked, this, [this](int cmd) { onControlClicked(cmd); });
    connect(control, &ICControl::controlMessage, this,
            [this](const DProps& m) { onControlMessage(m); });
    // The map only refers to the control: one that goes takes its entry with it.
    connect(control, &QObject::destroyed, this, [this, id, control] {
        // The comparison keeps a replaced control's later destruction from erasing its successor's
        // entry under the same identifier.
        if (controls_.value(id) == control) {
            controls_.erase(id);
        }
    });
}

ICControl* ICPanel::control(int id) const {
    return controls_.value(static_cast<long>(id));
}

std::vector<ICControl*> ICPanel::groupControls(long group) const {
    // Collected first, so that no control's reaction to being shown or enabled runs under the
    // map's lock.
    std::vector<ICControl*> found;
    controls_.forEach([&](long, ICControl* c) {
        // Group 0 matches every control; null entries are skipped.
        if (c && (group == 0 || c->group() == group)) {
            found.push_back(c);
        }
    });
    return found;
}

void ICPanel::showGroup(long group, bool show) {
    for (ICControl* c : groupControls(group)) {
        c->setVisible(show);
    }
}

void ICPanel::enableGroup(long group, bool enable) {
    for (ICControl* c : groupControls(group)) {
        c->setEnabled(enable);
    }
}

QColor ICPanel::backgroundAt(QPoint) const {
    return background_;
}

void ICPanel::setBackground(QColor colour) {
    background_ = colour;
    update();
}

void ICPanel::setBottomBorder(bool on) {
    bottomBorder_ = on;
    update();
}

void ICPanel::placeInParent(bool repaintAll) {
    QWidget* parent = parentWidget();
    if (!parent) {
        return;
    }
    const int offset = offsetQuery_ ? offsetQuery_(panelId_) : 0;
    // The width follows the parent while the height stays as it is; without an offset query the
    // panel sits at the top.
    setGeometry(0, offset, parent->width(), height());
    clientSize_ = size();
    if (repaintAll) {
        update();
        // findChildren searches recursively, so nested widgets are repainted too, not only direct
        // children.
        for (QWidget* w : findChildren<QWidget*>()) {
            w->update();
        }
    }
}

void ICPanel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only the exposed rectangle is filled; paintContent draws over it.
    p.fillRect(e->rect(), background_);
    paintContent(p);
    if (bottomBorder_) {
        static const QColor lines[kBottomBorderHeight] = {
            QColor(240, 240, 240), QColor(180, 180, 180), QColor(200, 191, 231)};
        for (int i = 0; i < kBottomBorderHeight; ++i) {
            // With a height of 40 the three lines land on rows 37, 38 and 39, the last on the
            // bottom pixel row, over anything paintContent drew there.
            const int y = height() - kBottomBorderHeight + i;
            p.setPen(lines[i]);
            p.drawLine(0, y, width() - 1, y);
        }
    }
}

void ICPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    clientSize_ = size();
}

void ICPanel::paintContent(QPainter&) {}

void ICPanel::onControlClicked(int id) {
    emit command(panelId_, id);
}

void ICPanel::onControlMessage(const DProps& message) {
    emit controlMessage(panelId_, message);
}

} // namespace qorva
