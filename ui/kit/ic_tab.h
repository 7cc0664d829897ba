#pragma once

// A strip of page tabs, drawn by the kit.
//
//     auto* tabs = panel->addControl(new ICTab(kTabs, panel));
//     tabs->addTab("Data", "The buffer's inputs");
//     tabs->addTab("Info", "Description and notes");
//     tabs->options().set("comment.hint", "...");   // hint right of the last tab
//     connect(tabs, &ICControl::controlMessage, ...); // "type" = "tab", "tab" = the index
//
// Options (options()): "gap" 4 (pixels between tabs), "selected" 0, "offset" 20 (where the
// first tab starts), "bottom" 1 (rows of the line under the strip), the colours
// "color.tab.corner" 195, 195, 195, "color.pen" 112, 112, 112, "color.brush.around" 112, 112,
// 112, "color.brush.back" 250, 250, 250, "color.brush.tab" 250, 250, 250 and
// "color.brush.selected" 255, 255, 255. Layout fills each tab record with "pos" and "width"
// (relative to "offset"), "text.pos", "text.width", "text.top", and the options with the line
// positions "line.upper", "line.base", "line.lower", "line.offs", "line.right".
//
// Left and Right select the neighbouring tab while the strip has the focus. Screen readers see
// a page tab list (its owner names it with setAccessibleName) with one selectable page tab per
// tab, named by its text.

#include "ui/kit/ic_control.h"

#include <vector>

namespace qorva {

class ICTab : public ICControl {
    Q_OBJECT
public:
    explicit ICTab(int id, QWidget* parent = nullptr, long group = 0);
    ~ICTab() override;

    // Appends a tab; answers its index.
    int addTab(std::string_view text, std::string_view hint = {});
    void setTabText(int index, std::string_view text, std::string_view hint = {});
    void clearTabs();
    int count() const { return static_cast<int>(tabs_.size()); }
    // The record of a tab ("text", "hint", "pos", "width", ...); index must be below count().
    const DProps& tab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }

    int selected() const;
    // Selects index: an index below 0 or at or beyond count() answers -1 and changes nothing;
    // otherwise answers index, sends the control message when notify is set (also when the
    // tab was selected already) and repaints.
    int select(int index, bool notify = true);

    // The tab at point (control coordinates), or -1.
    int hitTest(QPoint point) const;
    // Recomputes the tab records and line positions (after a change of texts, font, size or
    // options; the control does it itself for its own changes).
    void layoutTabs();
    // Where a tab is drawn (control coordinates).
    QRect tabRect(int index) const;

    bool hintInfo(QPoint pos, DProps& hint) const override;
    QSize sizeHint() const override;

protected:
    void draw(QPainter& p, const QRect& clip) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int option(std::string_view key, int def) const;
    // Lays the tabs out again when the size or the font changed since the last layout (a
    // hidden control gets its resize events only when it is shown).
    void ensureLayout() const;

    std::vector<DProps> tabs_;
    QSize laidOutSize_;
    QString laidOutFont_;
};

} // namespace qorva
