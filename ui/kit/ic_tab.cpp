/*
 * Implements a tab strip that keeps both its tabs and its layout in DProps. Each tab record holds
 * "text", "hint" and the computed pos/width/text.* values; the control's options hold settings
 * ("gap", "offset", "bottom", "selected") beside the computed "line.*" y coordinates. layoutTabs
 * writes those values from the current size and font. tabRect, hitTest and hintInfo read them
 * after ensureLayout has laid out again whenever the size or font key differs from the last
 * layout; draw lays out anew each time. Selection goes through select, which updates accessibility
 * and may emit a "tab" control message; mouse presses and the Left and Right keys call it.
 */
#include "ui/kit/ic_tab.h"

#include "ui/icr_app.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace qorva {

namespace {

constexpr int kBandHeight = 3;    // the band the tabs stand on
constexpr int kSelectedRaise = 2; // the selected tab starts this much higher
constexpr int kSelectedHitReserve = 3;
constexpr int kCornerSize = 2;

} // namespace

ICTab::ICTab(int id, QWidget* parent, long group)
    : ICControl(id, parent, group) {
    setFocusPolicy(Qt::StrongFocus);
    if (const ICRApp* app = ICRApp::instance()) {
        // The "buttNorm" font is used only when the application and that font exist; otherwise the
        // widget keeps its default font.
        if (const QFont* f = app->font("buttNorm")) {
            setFont(*f);
        }
    }
    DProps& o = options();
    // The defaults are stored as options so that owners can change them; every reader passes the
    // same fallbacks to option.
    o.setInt("gap", 4);
    o.setInt("selected", 0);
    o.setInt("offset", 20);
    o.setInt("bottom", 1);
}

ICTab::~ICTab() = default;

int ICTab::option(std::string_view key, int def) const {
    const UString v = options().get(key);
    // A missing or empty option gives def; text that is not a number gives 0 through atoi.
    return v.empty() ? def : std::atoi(v.c_str());
}

int ICTab::addTab(std::string_view text, std::string_view hint) {
    DProps record;
    record.set("text", text);
    record.set("hint", hint);
    tabs_.push_back(record);
    // Positions are computed again, and the size hint grows with the new tab.
    layoutTabs();
    updateGeometry();
    update();
    return count() - 1;
}

void ICTab::setTabText(int index, std::string_view text, std::string_view hint) {
    if (index < 0 || index >= count()) {
        return;
    }
    tabs_[static_cast<std::size_t>(index)].set("text", text);
    tabs_[static_cast<std::size_t>(index)].set("hint", hint);
    layoutTabs();
    updateGeometry();
    update();
}

void ICTab::clearTabs() {
    tabs_.clear();
    // The selection resets to 0 even with no tabs; draw's range check then skips the selected tab.
    options().setInt("selected", 0);
    layoutTabs();
    update();
}

int ICTab::selected() const {
    return option("selected", 0);
}

int ICTab::select(int index, bool notify) {
    // An index out of range leaves the selection alone, sends no message and answers -1.
    if (index < 0 || index >= count()) {
        return -1;
    }
    options().setInt("selected", index);
    layoutTabs();
    if (QAccessible::isActive()) {
        // A focused control reports a Focus event, otherwise a Selection event, for the tab as
        // child index.
        QAccessibleEvent selection(this, hasFocus() ? QAccessible::Focus : QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
    if (notify) {
        DProps m = message("tab");
        m.setInt("tab", index);
        emit controlMessage(m);
    }
    update();
    return index;
}

void ICTab::ensureLayout() const {
    // Comparing the font key catches font changes not yet handled in changeEvent; the const_cast
    // lets const readers refresh the cached layout.
    if (laidOutSize_ != size() || laidOutFont_ != font().key()) {
        const_cast<ICTab*>(this)->layoutTabs();
    }
}

void ICTab::layoutTabs() {
    laidOutSize_ = size();
    laidOutFont_ = font().key();
    const int gap = option("gap", 4);
    const int bottom = std::max(0, option("bottom", 1));
    const QFontMetrics fm(font());
    const int h = height();
    const int lower = h - bottom;
    const int base = lower - kBandHeight;
    // upper, the top of unselected tabs, is at most kSelectedRaise + 1 = 3. With a height of 30
    // and bottom 1: lower 29, base 26; a font 15 high gives upper = min(3, 11) = 3 and text.top =
    // 3 + (26 - 3 - 15) / 2 = 7.
    const int upper = std::min(kSelectedRaise + 1, std::max(0, base - fm.height()));
    int pos = 0;
    for (DProps& t : tabs_) {
        // Two trailing spaces pad each tab's measured width.
        const int textWidth = fm.horizontalAdvance(kitQString(t.get("text") + "  "));
        t.setInt("pos", pos);
        t.setInt("width", textWidth);
        t.setInt("text.pos", pos);
        t.setInt("text.width", textWidth);
        t.setInt("text.top", upper + (base - upper - fm.height()) / 2);
        // Positions are relative to "offset": widths 50 and 60 with gap 4 give pos 0 and 54, pos
        // ends at 118, and line.right becomes 20 + 118 - 4 = 134.
        pos += textWidth + gap;
    }
    const int offset = option("offset", 20);
    DProps& o = options();
    o.setInt("line.upper", upper);
    o.setInt("line.base", base);
    o.setInt("line.lower", lower);
    o.setInt("line.offs", offset);
    o.setInt("line.right", tabs_.empty() ? offset : offset + pos - gap);
}

QRect ICTab::tabRect(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    ensureLayout();
    const DProps& t = tab(index);
    const int x = option("offset", 20) + std::atoi(t.get("pos").c_str());
    const int w = std::atoi(t.get("width").c_str());
    const int upper = option("line.upper", 0);
    const int base = option("line.base", 0);
    if (index == selected()) {
        // The selected tab starts kSelectedRaise higher, never above 0, and reaches down to
        // line.lower over the band; other tabs end on the base row inclusive.
        const int top = std::max(0, upper - kSelectedRaise);
        return QRect(x, top, w, option("line.lower", height()) - top);
    }
    return QRect(x, upper, w, base - upper + 1);
}

int ICTab::hitTest(QPoint point) const {
    ensureLayout();
    // Points left of the first tab or outside the control's height hit nothing.
    const int x = point.x() - option("offset", 20);
    if (x < 0 || point.y() < 0 || point.y() >= height()) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        const DProps& t = tab(i);
        // The first tab whose right edge lies beyond x wins, so a point in the gap after a tab
        // counts as the next tab.
        if (std::atoi(t.get("pos").c_str()) + std::atoi(t.get("width").c_str()) > x) {
            const int limit =
                option("line.lower", height()) - (i == selected() ? kSelectedHitReserve : 0);
            return point.y() < limit ? i : -1;
        }
    }
    return -1;
}

bool ICTab::hintInfo(QPoint pos, DProps& hint) const {
    ensureLayout();
    const int i = hitTest(pos);
    UString text;
    UString head;
    if (i >= 0) {
        head = tab(i).get("text");
        text = tab(i).get("hint");
    } else if (pos.x() >= option("line.right", 0)) {
        text = options().get("comment.hint");
    }
    return answerHint(hint, head, text, true);
}

QSize ICTab::sizeHint() const {
    const QFontMetrics fm(font());
    int w = option("offset", 20);
    for (const DProps& t : tabs_) {
        w += fm.horizontalAdvance(kitQString(t.get("text") + "  ")) + option("gap", 4);
    }
    // A gap is added after every tab, the last one included, plus 8 pixels of padding each way.
    return QSize(w + 8, fm.height() + 8 + kSelectedRaise + kBandHeight + option("bottom", 1));
}

void ICTab::draw(QPainter& p, const QRect&) {
    layoutTabs(); // options such as "gap" or "offset" may have changed since
    const int w = width();
    const int base = option("line.base", 0);
    const int lower = option("line.lower", height());
    const QColor corner = optionColour("color.tab.corner", QColor(195, 195, 195));
    const QColor pen = optionColour("color.pen", QColor(112, 112, 112));
    const QColor around = optionColour("color.brush.around", QColor(112, 112, 112));
    const QColor back = optionColour("color.brush.back", QColor(250, 250, 250));
    const QColor tabFill = optionColour("color.brush.tab", QColor(250, 250, 250));
    const QColor selectedFill = optionColour("color.brush.selected", QColor(255, 255, 255));
    const QColor text = isEnabled() ? optionColour("color.text", Qt::black) : QColor(128, 128, 128);

    // The band between base and lower gets the back colour; the strip under lower gets the around
    // colour.
    p.fillRect(QRect(0, base, w, lower - base), back);
    p.fillRect(QRect(0, lower, w, height() - lower), around);
    p.setPen(pen);
    p.drawLine(0, base, w - 1, base);

    p.setFont(font());
    const int current = selected();
    const auto drawTab = [&](int i) {
        const QRect r = tabRect(i);
        const bool isSelected = i == current;
        p.save();
        if (isSelected) {
            // Open at the bottom: the selected tab flows into the band below it.
            p.setClipRect(QRect(r.left(), r.top(), r.width(), lower - r.top()));
            p.setPen(pen);
            p.setBrush(selectedFill);
            p.drawRoundedRect(r.adjusted(0, 0, -1, kCornerSize + 1), kCornerSize, kCornerSize);
        } else {
            // Rounded at the top only: it stands on the base line.
            p.setClipRect(r);
            p.setPen(pen);
            p.setBrush(tabFill);
            p.drawRoundedRect(r.adjusted(0, 0, -1, kCornerSize + 1), kCornerSize, kCornerSize);
        }
        p.restore();
        p.setPen(corner);
        // The two top corner pixels are painted over in "color.tab.corner".
        p.drawPoint(r.left(), r.top());
        p.drawPoint(r.right(), r.top());
        p.setPen(text);
        p.drawText(r, Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignVCenter,
                   kitQString(tab(i).get("text")));
        if (isSelected && showsFocusCue()) {
            QPen dots(QColor(90, 90, 90));
            dots.setStyle(Qt::DotLine);
            p.setPen(dots);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(3, 3, -4, -3));
        }
    };
    // The selected tab is drawn last so that its raised outline lies over its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != current) {
            drawTab(i);
        }
    }
    if (current >= 0 && current < count()) {
        drawTab(current);
    }
}

void ICTab::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const int i = hitTest(e->position().toPoint());
        if (i >= 0) {
            // repaint draws at once instead of waiting for the update queued by select.
            select(i);
            repaint();
        }
        e->accept();
        return;
    }
    ICControl::mousePressEvent(e);
}

void ICTab::keyPressEvent(QKeyEvent* e) {
    // Left and Right stop at the first and last tab; other keys go to the base handler.
    if (e->key() == Qt::Key_Left && selected() > 0) {
        select(selected() - 1);
        return;
    }
    if (e->key() == Qt::Key_Right && selected() + 1 < count()) {
        select(selected() + 1);
        return;
    }
    ICControl::keyPressEvent(e);
}

void ICTab::resizeEvent(QResizeEvent* e) {
    ICControl::resizeEvent(e);
    // The line.* positions depend on the height, so a resize lays the tabs out again.
    layoutTabs();
}

void ICTab::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        layoutTabs();
        updateGeometry();
    }
    ICControl::changeEvent(e);
}

} // namespace qorva
