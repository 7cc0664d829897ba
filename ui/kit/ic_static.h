#pragma once

// A label drawn by the kit: an image and a caption from a "caption#image#hint" text, like
// ICButton, without any reaction to the mouse or the keyboard. The caption is drawn in the
// widget's font and the option "color.text" (black when absent), grey when disabled; the image
// stands at the left, the caption 2 pixels right of it, both centred vertically. Without an
// image the caption follows alignment() (left and vertically centred unless set), and wraps at
// word boundaries when setWordWrap(true).

#include "ui/kit/ic_control.h"
#include "ui/kit/kit_images.h"

namespace qorva {

class ICStatic : public ICControl {
    Q_OBJECT
public:
    ICStatic(int id, std::string_view text, QWidget* parent = nullptr, long group = 0);
    ~ICStatic() override;

    const UString& caption() const { return caption_; }
    const UString& imageName() const { return imageName_; }
    const UString& hint() const { return hint_; }
    bool hasImage() const { return !image_.isNull(); }
    QRect imageRect() const;
    QRect captionRect() const;

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }
    void setWordWrap(bool on);
    bool wordWrap() const { return wordWrap_; }

    bool hintInfo(QPoint pos, DProps& hint) const override;
    QSize sizeHint() const override;

protected:
    void textChanged() override;
    void draw(QPainter& p, const QRect& clip) override;
    void changeEvent(QEvent* e) override;

private:
    UString caption_;
    UString imageName_;
    UString hint_;
    KitImage image_;
    qreal imageRatio_ = 1.0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
};

} // namespace qorva
