/*
 * A tooltip window run by a timer: each tick, poll asks the control under the cursor, within the
 * watched widget, for hint content. It waits showDelay_ before showing, hides after displayTime_
 * more, and then stays hidden until the cursor leaves that control or the content changes. The
 * cursor position and the screen work area come from replaceable function members. start must be
 * called for the timer to run, and stop clears the state.
 */
#include "ui/kit/ic_hint.h"

#include "ui/kit/ic_control.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace qorva {

namespace {

constexpr int kPadding = 6;
constexpr int kMaxTextWidth = 360;
const QColor kBackground(255, 255, 240);
const QColor kText(16, 16, 32);
const QColor kInnerBorder(200, 160, 140);
const QColor kOuterBorder(160, 100, 80);

// Hint texts from the translation table may break lines with CR LF.
QString hintLines(const UString& s) {
    // CR LF becomes a single LF so the text layout breaks the line once.
    QString out = kitQString(s);
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

} // namespace

ICHint::ICHint(QWidget* watched)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , watched_(watched)
    , headFont_(QApplication::font())
    , textFont_(QApplication::font()) {
    setObjectName(QStringLiteral("ICHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    headFont_.setBold(true);
    timer_.setInterval(kTick);
    // poll gets the milliseconds since start().
    connect(&timer_, &QTimer::timeout, this, [this] { poll(clock_.elapsed()); });
    cursor_ = [] {
        return QCursor::pos();
    };
    workArea_ = [](QPoint p) {
        // Without a screen at the point the primary screen is used, and without any screen a fixed
        // 1024x768 area.
        const QScreen* screen = QGuiApplication::screenAt(p);
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    };
    // Created off screen; the first show places it.
    move(-10000, -10000);
    if (watched) {
        // When the watched widget is destroyed, stop hides the hint and drops source_.
        connect(watched, &QObject::destroyed, this, &ICHint::stop);
    }
}

ICHint::~ICHint() = default;

// The hint sits below and right of the cursor. It moves left to stay kEdgeGap inside the right
// edge and flips above the cursor when it would pass the bottom. Its top is then kept kEdgeGap
// below the work area's top.
QPoint ICHint::placement(QPoint cursor, QSize size, QRect workArea) {
    int x = cursor.x() + kCursorGapX;
    int y = cursor.y() + kCursorGapY;
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (x + size.width() > right - kEdgeGap) {
        x = right - kEdgeGap - size.width();
    }
    if (y + size.height() > bottom) {
        y = cursor.y() - kCursorGapY - size.height();
    }
    y = std::max(y, workArea.y() + kEdgeGap);
    // A hint wider than the work area starts at its left edge and is cut on the right.
    x = std::max(x, workArea.x());
    return QPoint(x, y);
}

bool ICHint::wouldMove(QPoint from, QPoint to) {
    // A difference of one pixel does not count, so small cursor jitter does not move the window.
    return std::abs(from.x() - to.x()) > 1 || std::abs(from.y() - to.y()) > 1;
}

void ICHint::setTimes(int showDelayMs, int displayMs) {
    showDelay_ = std::max(0, showDelayMs);
    displayTime_ = std::max(0, displayMs);
}

void ICHint::setFonts(const QFont& head, const QFont& text) {
    headFont_ = head;
    textFont_ = text;
    updateGeometry();
}

void ICHint::start() {
    clock_.start();
    timer_.start();
}

void ICHint::stop() {
    timer_.stop();
    hideHint();
    source_ = nullptr;
    key_.clear();
    spent_ = false;
}

ICControl* ICHint::hintAt(QPoint global, DProps& content) const {
    QWidget* w = QApplication::widgetAt(global);
    // A widget outside the watched one gets no hint; with nothing under the cursor the loop below
    // finds no control.
    if (w && watched_ && w != watched_ && !watched_->isAncestorOf(w)) {
        return nullptr;
    }
    // Only the nearest ICControl up the parent chain is asked; when it has no hint, outer controls
    // are not asked.
    for (; w; w = w->parentWidget()) {
        auto* control = qobject_cast<ICControl*>(w);
        if (!control) {
            continue;
        }
        return control->hintInfo(control->mapFromGlobal(global), content) ? control : nullptr;
    }
    return nullptr;
}

void ICHint::poll(qint64 elapsedMs) {
    const QPoint cursor = cursor_();
    DProps content;
    ICControl* control = hintAt(cursor, content);
    // The key joins head and text, so a change of either counts as new content.
    const QString key = control ? hintLines(content.get("head")) + QLatin1Char('\n') +
                                      hintLines(content.get("text"))
                                : QString();
    if (!control) {
        hideHint();
        source_ = nullptr;
        key_.clear();
        spent_ = false;
        return;
    }
    const bool sameControl = control == source_;
    if (key != key_ || !sameControl) {
        // A visible hint follows to new content only within the same control and only when that
        // content is dynamic.
        const bool follow = sameControl && isVisible() && content.get("dyna") == "1";
        source_ = control;
        key_ = key;
        spent_ = false;
        if (follow) {
            // A cell or tab of the same control: the shown hint changes text and follows.
            setContent(content);
            moveTo(cursor);
            // since_ is set back by showDelay_, so the display time runs from now, as if the hint
            // had just appeared.
            since_ = elapsedMs - showDelay_;
            return;
        }
        hideHint();
        // New content from another control hides the hint and starts the delay again.
        since_ = elapsedMs;
        return;
    }
    const qint64 waited = elapsedMs - since_;
    if (!isVisible()) {
        // spent_ keeps a hint that has used its display time from showing again for the same
        // content.
        if (!spent_ && waited >= showDelay_) {
            showHint(content, cursor);
        }
        return;
    }
    // The hint hides once showDelay_ + displayTime_ has passed since since_.
    if (waited >= static_cast<qint64>(showDelay_) + displayTime_) {
        hideHint();
        spent_ = true;
        return;
    }
    if (dyna_) {
        moveTo(cursor);
    }
}

void ICHint::setContent(const DProps& content) {
    head_ = hintLines(content.get("head"));
    text_ = hintLines(content.get("text"));
    dyna_ = content.get("dyna") == "1";
    resize(sizeHint());
    update();
}

void ICHint::moveTo(QPoint cursor) {
    const QPoint to = placement(cursor, size(), workArea_(cursor));
    if (wouldMove(pos(), to)) {
        move(to);
    }
}

void ICHint::showHint(const DProps& content, QPoint cursor) {
    setContent(content);
    move(placement(cursor, size(), workArea_(cursor)));
    show();
    raise();
}

void ICHint::hideHint() {
    if (isVisible()) {
        hide();
    }
}

QSize ICHint::sizeHint() const {
    const QFontMetrics headMetrics(headFont_);
    const QFontMetrics textMetrics(textFont_);
    QRect textBox;
    if (!text_.isEmpty()) {
        // Text wraps at kMaxTextWidth; the head is not wrapped, and its width counts only up to
        // kMaxTextWidth.
        textBox =
            textMetrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, text_);
    }
    int w = textBox.width();
    int h = textBox.height();
    if (!head_.isEmpty()) {
        w = std::max(w, std::min(kMaxTextWidth, headMetrics.horizontalAdvance(head_)));
        // The 2-pixel gap between head and text is counted only when both are present, as
        // paintEvent draws it.
        h += headMetrics.height() + (text_.isEmpty() ? 0 : 2);
    }
    return QSize(w + 2 * kPadding, h + 2 * kPadding);
}

void ICHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, kBackground);
    p.setPen(kOuterBorder);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(kInnerBorder);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(kText);
    QRect box = r.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (!head_.isEmpty()) {
        p.setFont(headFont_);
        const int h = QFontMetrics(headFont_).height();
        p.drawText(QRect(box.left(), box.top(), box.width(), h),
                   Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter, head_);
        box.setTop(box.top() + h + 2);
    }
    if (!text_.isEmpty()) {
        p.setFont(textFont_);
        p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
    }
}

} // namespace qorva
