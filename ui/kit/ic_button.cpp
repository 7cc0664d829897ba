/*
 * A self-drawn push button. Its text is split into caption, image name and hint, and the image is
 * loaded at the widget's device pixel ratio. layout() places the image and the caption, and draw
 * uses it. Painting follows the base control's steps: eraseBackground draws a style bevel clipped
 * to a rounded face, draw puts the image and caption on it, then the focus cue and a white wash or
 * highlight over the face. The mouse and key handlers keep down_ in step and call click(), which
 * emits clicked(id) only while the button is enabled.
 */
#include "ui/kit/ic_button.h"

#include "ui/icr_app.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace qorva {

namespace {

constexpr int kCaptionGap = 2;   // between the image and the caption
constexpr int kRightReserve = 4; // the caption ends at least this far before the right edge
constexpr int kCornerSize = 3;

// The button face: a rounded rectangle 1 pixel inside the control.
QPainterPath facePath(const QRect& r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r.adjusted(1, 1, -1, -1)), kCornerSize, kCornerSize);
    return path;
}

} // namespace

ICButton::ICButton(int id, std::string_view text, QWidget* parent, long group)
    : ICControl(id, parent, group) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    if (const ICRApp* app = ICRApp::instance()) {
        if (const QFont* f = app->font("buttNorm")) {
            setFont(*f);
        }
    }
    setText(text, false);
}

ICButton::~ICButton() = default;

QString ICButton::accessibleText() const {
    return kitQString(caption_.empty() ? hint_ : caption_);
}

// The accessible name is the caption, or the hint when there is no caption; updateGeometry is
// needed because sizeHint depends on the caption and the image.
void ICButton::textChanged() {
    const KitText parts = splitText(storedText());
    caption_ = parts.caption;
    imageName_ = parts.image;
    hint_ = parts.hint;
    setAccessibleName(accessibleText());
    setAccessibleDescription(kitQString(hint_));
    reloadImage();
    updateGeometry();
}

void ICButton::reloadImage() {
    // The ratio is remembered so that draw can tell when it paints on a device of another scale
    // and must load the image again.
    imageRatio_ = devicePixelRatioF();
    image_ = loadKitImage(imageName_, imageRatio_);
    update();
}

ICButton::Layout ICButton::layout() const {
    Layout out;
    const QRect r = rect();
    const QFontMetrics fm(font());
    const QSize img = hasImage() ? image_.size : QSize();
    const int captionWidth = caption_.empty() ? 0 : fm.horizontalAdvance(kitQString(caption_));
    const int captionHeight = caption_.empty() ? 0 : fm.height();

    // Both are centred vertically; without an image or caption the height counts as 0.
    const int imageTop = (r.height() - img.height()) / 2;
    const int captionTop = (r.height() - captionHeight) / 2;
    if (!hasImage()) {
        if (captionWidth > 0) {
            out.caption =
                QRect((r.width() - captionWidth) / 2, captionTop, captionWidth, captionHeight);
        }
        return out;
    }
    if (captionWidth == 0) {
        out.image = QRect(QPoint((r.width() - img.width()) / 2, imageTop), img);
        return out;
    }
    // Image and caption side by side, centred; a caption that would run into the right edge
    // moves the pair left, as far as the left edge.
    int left = (r.width() - (img.width() + kCaptionGap + captionWidth)) / 2;
    while (left > 0 &&
           left + img.width() + kCaptionGap + captionWidth > r.width() - kRightReserve) {
        --left;
    }
    // When the pair is wider than the control, left is negative and is clamped to 0; the caption
    // then runs past the right edge.
    left = std::max(left, 0);
    out.image = QRect(QPoint(left, imageTop), img);
    // image.right() + 1 is the first column after the image, so the caption starts kCaptionGap
    // pixels after it.
    out.caption =
        QRect(out.image.right() + 1 + kCaptionGap, captionTop, captionWidth, captionHeight);
    return out;
}

void ICButton::setHighlight(bool on) {
    if (highlight_ != on) {
        highlight_ = on;
        update();
    }
}

void ICButton::setHighlightColour(QColor colour, int strength) {
    highlightColour_ = colour;
    // The strength becomes the alpha of the highlight fill in draw.
    highlightStrength_ = std::clamp(strength, 0, 255);
    update();
}

bool ICButton::drawnHighlighted() const {
    // Hover and highlight are ignored while disabled, where the white wash is drawn instead.
    return isEnabled() && (highlight_ || hovered_);
}

void ICButton::click() {
    if (isEnabled()) {
        emit clicked(id());
    }
}

bool ICButton::hintInfo(QPoint, DProps& hint) const {
    return answerHint(hint, caption_, hint_, false);
}

QSize ICButton::sizeHint() const {
    const QFontMetrics fm(font());
    const QSize img = hasImage() ? image_.size : QSize(0, 0);
    const int captionWidth = caption_.empty() ? 0 : fm.horizontalAdvance(kitQString(caption_));
    // Example: image 24x24, caption 40 wide, font height 16: w = 24 + 40 + 2 + 4 = 70, h = 24,
    // giving 82x32 after the 12 and 8 pixel margins.
    int w = img.width() + captionWidth;
    if (img.width() > 0 && captionWidth > 0) {
        w += kCaptionGap + kRightReserve;
    }
    const int h = std::max(img.height(), caption_.empty() ? 0 : fm.height());
    return QSize(w + 12, h + 8);
}

QSize ICButton::minimumSizeHint() const {
    // The minimum equals the preferred size, so a layout never squeezes the image or caption.
    return sizeHint();
}

void ICButton::eraseBackground(QPainter& p, const QRect& clip) {
    ICControl::eraseBackground(p, clip);
    // A flat button keeps only the base fill, unless it is pressed or shows the focus cue.
    if (options().get("flat") == "1" && !down_ && !showsFocusCue()) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded face cuts the style's bevel to the same shape the wash and highlight
    // fill later.
    p.setClipPath(facePath(rect()));
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.state |= down_ ? QStyle::State_Sunken : QStyle::State_Raised;
    if (showsFocusCue()) {
        opt.state |= QStyle::State_HasFocus;
    }
    opt.rect = rect();
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    p.restore();
}

void ICButton::draw(QPainter& p, const QRect&) {
    if (!imageName_.empty() && p.device()->devicePixelRatioF() != imageRatio_) {
        // Drawn on a screen (or into a grab) of another scale: the image is drawn again, sharp.
        image_ = loadKitImage(imageName_, p.device()->devicePixelRatioF());
        imageRatio_ = p.device()->devicePixelRatioF();
    }
    const Layout box = layout();
    // While pressed, the image and caption move one pixel right and down.
    const QPoint shift = down_ ? QPoint(1, 1) : QPoint();
    if (hasImage()) {
        p.drawImage(box.image.translated(shift), image_.image);
    }
    if (!caption_.empty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? optionColour("color.text", Qt::black) : kDisabledText);
        const int align =
            Qt::TextSingleLine | Qt::AlignVCenter | (hasImage() ? Qt::AlignLeft : Qt::AlignHCenter);
        QRect where = box.caption.translated(shift);
        // Without an image the caption is centred across the whole control width instead of in the
        // measured box.
        if (!hasImage()) {
            where = QRect(0, box.caption.top(), width(), box.caption.height()).translated(shift);
        }
        p.drawText(where, align, kitQString(caption_));
    }
    if (showsFocusCue()) {
        p.save();
        QPen pen(QColor(90, 90, 90));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
        p.restore();
    }
    const QPainterPath face = facePath(rect());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The wash or highlight is painted last, so it tints the image, caption and focus cue too.
    if (!isEnabled()) {
        QColor wash(Qt::white);
        wash.setAlpha(kDisabledWash);
        p.fillPath(face, wash);
    } else if (drawnHighlighted()) {
        QColor glow = highlightColour_;
        glow.setAlpha(highlightStrength_);
        p.fillPath(face, glow);
    }
    p.restore();
}

void ICButton::setDown(bool down) {
    if (down_ != down) {
        down_ = down;
        update();
    }
}

void ICButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Return click on the press; auto-repeats are accepted but do not click again.
        if (!e->isAutoRepeat()) {
            click();
        }
        e->accept();
        return;
    case Qt::Key_Space:
        if (!e->isAutoRepeat()) {
            // Space only presses the button; the click comes on release, and spaceDown_ makes sure
            // the release belongs to a press this button saw.
            spaceDown_ = true;
            setDown(true);
        }
        e->accept();
        return;
    default:
        ICControl::keyPressEvent(e);
    }
}

void ICButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && spaceDown_) {
        spaceDown_ = false;
        setDown(false);
        click();
        e->accept();
        return;
    }
    ICControl::keyReleaseEvent(e);
}

void ICButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) {
        setDown(true);
        e->accept();
        return;
    }
    ICControl::mousePressEvent(e);
}

void ICButton::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) {
        // Dragging outside lifts the button and dragging back presses it again, so the release
        // decides whether a click happens.
        setDown(rect().contains(e->position().toPoint()));
    }
    ICControl::mouseMoveEvent(e);
}

void ICButton::mouseReleaseEvent(QMouseEvent* e) {
    // The click needs down_ still set and the release point inside the button.
    if (e->button() == Qt::LeftButton && down_) {
        setDown(false);
        if (rect().contains(e->position().toPoint())) {
            click();
        }
        e->accept();
        return;
    }
    ICControl::mouseReleaseEvent(e);
}

void ICButton::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    update();
    ICControl::enterEvent(e);
}

void ICButton::leaveEvent(QEvent* e) {
    hovered_ = false;
    update();
    ICControl::leaveEvent(e);
}

void ICButton::focusOutEvent(QFocusEvent* e) {
    // Losing the focus cancels a held Space or mouse press without a click.
    spaceDown_ = false;
    setDown(false);
    ICControl::focusOutEvent(e);
}

void ICButton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            // Lifting the button on disable means a later mouse release finds down_ false and does
            // not click.
            setDown(false);
        }
        update();
        break;
    case QEvent::FontChange:
        // The caption's size depends on the font, so the layout is asked to measure again.
        updateGeometry();
        break;
    default:
        break;
    }
    ICControl::changeEvent(e);
}

} // namespace qorva
