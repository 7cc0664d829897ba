#pragma once

// A push button that draws its image and caption itself.
//
// Usage:
//     auto* add = panel->addControl(new ICButton(kCmdAdd, "#BPLUS24#Add Buffer", panel, 2));
//     add->setGeometry(8, 40, 32, 32);     // or put it into a layout (sizeHint fits the content)
//     add->setEnabled(false);               // grey caption and white wash
//     connect(add, &ICControl::clicked, ...) // or let the panel re-emit command(panelId, id)
//
// The text is "caption#image#hint": "#BPLUS24#Add Buffer" shows only the image, centred, with
// the hint "Add Buffer"; "Create#BNEW24#" shows the image with the caption "Create" beside it.
// Image names: see kit_images.h. The caption is drawn in the widget's font (the named font
// "buttNorm" when the application has one) and the option "color.text" (black when absent);
// grey 128, 128, 128 and washed out with white at strength 144 of 255 when disabled. While the
// mouse is over an enabled button, or while setHighlight(true) holds, it is blended with the
// highlight colour (white) at the highlight strength (96 of 255).
//
// A click with the left button, Enter or Return or Space while the button has the focus, or
// click() emit clicked(id). Screen readers see a push button named by its caption (its hint
// when it has no caption).

#include "ui/kit/ic_control.h"
#include "ui/kit/kit_images.h"

namespace qorva {

class ICButton : public ICControl {
    Q_OBJECT
public:
    ICButton(int id, std::string_view text, QWidget* parent = nullptr, long group = 0);
    ~ICButton() override;

    const UString& caption() const { return caption_; }
    const UString& imageName() const { return imageName_; }
    const UString& hint() const { return hint_; }
    // The name screen readers announce: the caption, else the hint.
    QString accessibleText() const;

    bool hasImage() const { return !image_.isNull(); }
    bool imageIsIcon() const { return image_.icon; }
    QColor transparentColour() const { return image_.transparent; }
    // Where the image and the caption are drawn (empty when there is none).
    QRect imageRect() const { return layout().image; }
    QRect captionRect() const { return layout().caption; }

    void setHighlight(bool on);
    bool highlight() const { return highlight_; }
    void setHighlightColour(QColor colour, int strength = kHighlightStrength);
    QColor highlightColour() const { return highlightColour_; }
    int highlightStrength() const { return highlightStrength_; }
    // True while the button is drawn highlighted (enabled, and highlighted or hovered).
    bool drawnHighlighted() const;
    bool isDown() const { return down_; }

    // Emits clicked(id) when the button is enabled.
    void click();

    bool hintInfo(QPoint pos, DProps& hint) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHighlightStrength = 96;
    static constexpr int kDisabledWash = 144;
    static inline const QColor kDisabledText{128, 128, 128};

protected:
    void textChanged() override;
    void eraseBackground(QPainter& p, const QRect& clip) override;
    void draw(QPainter& p, const QRect& clip) override;

    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Layout {
        QRect image;
        QRect caption;
    };
    Layout layout() const;
    void reloadImage();
    void setDown(bool down);

    UString caption_;
    UString imageName_;
    UString hint_;
    KitImage image_;
    qreal imageRatio_ = 1.0;
    bool highlight_ = false;
    bool hovered_ = false;
    bool down_ = false;
    bool spaceDown_ = false;
    QColor highlightColour_{Qt::white};
    int highlightStrength_ = kHighlightStrength;
};

} // namespace qorva
