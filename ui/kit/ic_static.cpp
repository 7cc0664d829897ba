/*
 * Draws a label whose caption, image name and hint come from splitting the stored text.
 * textChanged parses again on each text change, loads the image at the widget's current device
 * pixel ratio and refreshes the accessible name and description. draw loads the image again when
 * the painting device's ratio differs from the one it was loaded for. The size hint and both
 * geometry rectangles share the same 2-pixel gap between image and caption.
 */
#include "ui/kit/ic_static.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace qorva {

namespace {

constexpr int kCaptionGap = 2;

} // namespace

ICStatic::ICStatic(int id, std::string_view text, QWidget* parent, long group)
    : ICControl(id, parent, group) {
    setText(text, false);
}

ICStatic::~ICStatic() = default;

void ICStatic::textChanged() {
    const KitText parts = splitText(storedText());
    caption_ = parts.caption;
    imageName_ = parts.image;
    hint_ = parts.hint;
    imageRatio_ = devicePixelRatioF();
    image_ = loadKitImage(imageName_, imageRatio_);
    // A label without a caption is named by its hint for screen readers.
    setAccessibleName(kitQString(caption_.empty() ? hint_ : caption_));
    setAccessibleDescription(kitQString(hint_));
    // The size hint depends on the caption and the image, so layouts must ask again.
    updateGeometry();
}

QRect ICStatic::imageRect() const {
    if (!hasImage()) {
        return {};
    }
    // Centred vertically: a height of 20 and an image 16 high give y = 2; an image taller than the
    // widget gets a negative y.
    return QRect(QPoint(0, (height() - image_.size.height()) / 2), image_.size);
}

QRect ICStatic::captionRect() const {
    const int left = hasImage() ? image_.size.width() + kCaptionGap : 0;
    // The width is clamped to 0 when the widget is narrower than the image plus the gap.
    return QRect(left, 0, std::max(0, width() - left), height());
}

void ICStatic::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ICStatic::setWordWrap(bool on) {
    wordWrap_ = on;
    updateGeometry();
    update();
}

bool ICStatic::hintInfo(QPoint, DProps& hint) const {
    return answerHint(hint, caption_, hint_, false);
}

QSize ICStatic::sizeHint() const {
    const QFontMetrics fm(font());
    const int captionWidth = caption_.empty() ? 0 : fm.horizontalAdvance(kitQString(caption_));
    const QSize img = hasImage() ? image_.size : QSize(0, 0);
    const int w =
        img.width() + (img.width() > 0 && captionWidth > 0 ? kCaptionGap : 0) + captionWidth;
    return QSize(w + 2, std::max(img.height(), fm.height()) + 2);
}

void ICStatic::draw(QPainter& p, const QRect&) {
    // A widget moved to a screen with another pixel ratio gets its image loaded again for that
    // ratio.
    if (!imageName_.empty() && p.device()->devicePixelRatioF() != imageRatio_) {
        imageRatio_ = p.device()->devicePixelRatioF();
        image_ = loadKitImage(imageName_, imageRatio_);
    }
    if (hasImage()) {
        p.drawImage(imageRect(), image_.image);
    }
    if (caption_.empty()) {
        return;
    }
    p.setFont(font());
    p.setPen(isEnabled() ? optionColour("color.text", Qt::black) : QColor(128, 128, 128));
    // With an image the set alignment is ignored and the caption is left-aligned beside it.
    int flags = hasImage() ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(alignment_);
    flags |= wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    p.drawText(captionRect(), flags, kitQString(caption_));
}

void ICStatic::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        // A new font changes the caption's measured width and height, so the size hint changes
        // too.
        updateGeometry();
    }
    ICControl::changeEvent(e);
}

} // namespace qorva
