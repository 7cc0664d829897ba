#pragma once

// The base of the owner-drawn controls of the kit (buttons, tab strip, list, labels, image
// backgrounds). A control is a widget with an identifier, a group key its panel shows, hides,
// enables and disables it by, a stored text and a property list of drawing options.
//
// Painting runs in three steps: eraseBackground (the colour behind the control, asked of its
// siblings and its panel, see backgroundBehind), draw, afterPaint. Controls report clicks with
// clicked(id) and everything else with controlMessage: a property list with "msg" =
// "WM_COMMAND", "id" = the identifier, "type" = what kind of control sent it, and a value.

#include "core/dprops.h"
#include "core/ubase_object.h"
#include "core/ustring.h"

#include <QColor>
#include <QWidget>
#include <optional>
#include <string_view>

class QPainter;

namespace qorva {

// The three fields of a "caption#image#hint" text.
struct KitText {
    UString caption;
    UString image;
    UString hint;
};

class ICControl : public QWidget, public UBaseObject {
    Q_OBJECT
public:
    explicit ICControl(int id = 0, QWidget* parent = nullptr, long group = 0);
    ~ICControl() override;

    int id() const { return id_; }
    void setId(int id) { id_ = id; }
    long group() const { return group_; }
    void setGroup(long group) { group_ = group; }

    // The text the control was given last, as given (for buttons and labels the whole
    // "caption#image#hint" text).
    const UString& storedText() const { return stored_; }
    // Replaces the control's text; buttons and labels split it again. Repaints when asked.
    virtual void setText(std::string_view text, bool repaint = true);

    // Drawing options ("color.text", ...). Changing them takes effect at the next paint.
    DProps& options() { return options_; }
    const DProps& options() const { return options_; }
    // A colour option written "r, g, b", "#rrggbb" or as a number (red in the lowest byte);
    // def when the option is absent or blank.
    QColor optionColour(std::string_view key, QColor def) const;

    // The hint query: fills "head", "text" and "dyna" for the point (in this control's
    // coordinates) and answers true when there is a hint text. The base control has none.
    virtual bool hintInfo(QPoint pos, DProps& hint) const;

    // The background query of a neighbour: the colour this control shows at point (in its
    // parent's coordinates) when it knows it. The base control answers nothing.
    virtual std::optional<QColor> backgroundAt(QPoint inParent) const;

    // The colour behind this control at its top-left corner (see backgroundBehind).
    QColor parentBackground() const;

    // Splits "caption#image#hint"; missing fields are empty.
    static KitText splitText(std::string_view text);

signals:
    // A button was clicked (mouse, Enter or Space while it has the focus, or click()).
    void clicked(int id);
    // Any other report of the control, see the comment at the top.
    void controlMessage(const qorva::DProps& message);

protected:
    void paintEvent(QPaintEvent* e) override;

    // Fills clip with the colour behind the control.
    virtual void eraseBackground(QPainter& p, const QRect& clip);
    // The control's own drawing; the base draws nothing.
    virtual void draw(QPainter& p, const QRect& clip);
    virtual void afterPaint(QPainter& p);
    // Called after setText stored the new text.
    virtual void textChanged() {}

    bool event(QEvent* e) override;
    // True while the control has the focus and the user works with the keyboard: then it draws
    // its focus cue (a click with the mouse gives the focus without the cue).
    bool showsFocusCue() const { return hasFocus() && keyboardCue_; }

    // Answers a hint query: fills "head", "text" and "dyna" (1: the hint follows the mouse and
    // changes within the control) when text is not empty; answers whether it did.
    static bool answerHint(DProps& hint, std::string_view head, std::string_view text, bool dyna);

    // A control message with "msg", "id" and "type" filled.
    DProps message(std::string_view type) const;

private:
    int id_ = 0;
    long group_ = 0;
    UString stored_;
    DProps options_;
    bool keyboardCue_ = false;
};

// The colour behind widget asking at point (in its parent's coordinates): every visible kit
// control beside it is asked first (an image background knows its pixels), then the panel it
// sits on (ICPanel::backgroundAt); when nobody knows, the palette's button colour.
QColor backgroundBehind(const QWidget* asking, QPoint inParent);

// Program text (UTF-8 bytes) as a QString for the widgets.
QString kitQString(std::string_view text);

// a blended over b with strength 0 (b) to 255 (a).
QColor blendColour(QColor a, QColor b, int strength);

} // namespace qorva
