#pragma once

// The hint window: a small frameless tool-tip window that shows the hint of the kit control
// under the mouse. A 50 ms timer polls the cursor; once it has rested on a control with a hint
// for the show delay (1500 ms) the hint appears beside the cursor (see placement) and stays for
// the display time (5000 ms), or until the cursor leaves the control or the hint changes. A
// hint marked "dyna" (tabs, list cells) follows the cursor and changes its text while shown.
//
//     auto* hint = new ICHint(mainWindow);   // hints of the controls inside mainWindow only
//     hint->start();
//
// Controls answer the hint query in ICControl::hintInfo with "head", "text" and "dyna".

#include "core/dprops.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qorva {

class ICControl;

class ICHint : public QWidget {
    Q_OBJECT
public:
    // watched: the widget whose controls (inside it, in its own window) get hints; null for
    // every window of the program.
    explicit ICHint(QWidget* watched = nullptr);
    ~ICHint() override;

    static constexpr int kTick = 50;
    static constexpr int kShowDelay = 1500;
    static constexpr int kDisplayTime = 5000;
    static constexpr int kCursorGapX = 15;
    static constexpr int kCursorGapY = 5;
    static constexpr int kEdgeGap = 5;

    // Where a hint of size goes for the cursor at cursor on a screen whose work area is
    // workArea: 15 right of and 5 below the cursor; shifted left to end 5 before the right
    // edge; above the cursor (ending 5 above it) when it would cross the bottom; never less
    // than 5 below the top, nor left of the left edge.
    static QPoint placement(QPoint cursor, QSize size, QRect workArea);
    // A shown hint moves only when its new place differs by more than 1 pixel.
    static bool wouldMove(QPoint from, QPoint to);

    void setTimes(int showDelayMs, int displayMs);
    int showDelay() const { return showDelay_; }
    int displayTime() const { return displayTime_; }
    void setFonts(const QFont& head, const QFont& text);

    // Starts and stops the 50 ms timer; stop also hides the hint.
    void start();
    void stop();
    bool running() const { return timer_.isActive(); }

    // One step of the timer, at elapsedMs since start (the tests drive it by hand).
    void poll(qint64 elapsedMs);
    // Where the cursor is (QCursor::pos() unless replaced) and the work area around a point
    // (the screen's available geometry unless replaced).
    void setCursorSource(std::function<QPoint()> source) { cursor_ = std::move(source); }
    void setWorkAreaSource(std::function<QRect(QPoint)> source) { workArea_ = std::move(source); }

    // Shows content at once at the place for cursor (what the timer does when the delay ran out).
    void showHint(const DProps& content, QPoint cursor);
    void hideHint();
    QString head() const { return head_; }
    QString text() const { return text_; }
    bool dynamic() const { return dyna_; }
    // The control whose hint is shown or waiting, or null.
    ICControl* source() const { return source_; }

    // The kit control under global point and its hint; null when there is none or it has no hint.
    ICControl* hintAt(QPoint global, DProps& content) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void setContent(const DProps& content);
    void moveTo(QPoint cursor);

    QPointer<QWidget> watched_;
    QTimer timer_;
    QElapsedTimer clock_;
    int showDelay_ = kShowDelay;
    int displayTime_ = kDisplayTime;
    QFont headFont_;
    QFont textFont_;
    QString head_;
    QString text_;
    bool dyna_ = false;
    std::function<QPoint()> cursor_;
    std::function<QRect(QPoint)> workArea_;
    // The control and text waiting or shown, when it started waiting, and whether it was shown
    // for its full time already (then it waits for the cursor to go elsewhere).
    QPointer<ICControl> source_;
    QString key_;
    qint64 since_ = 0;
    bool spent_ = false;
};

} // namespace qorva
