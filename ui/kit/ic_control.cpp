/*
 * Common behaviour of the kit controls: the stored text and options, colour options read from
 * text, a focus cue shown only when the focus came from the keyboard, and painting in three
 * virtual steps. backgroundBehind finds the colour behind a control by asking the visible sibling
 * controls, then an ICPanel parent, then the palette.
 */
#include "ui/kit/ic_control.h"

#include "core/text.h"
#include "ui/kit/ic_panel.h"
#include "ui/kit/kit_accessible.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace qorva {

ICControl::ICControl(int id, QWidget* parent, long group)
    : QWidget(parent)
    , id_(id)
    , group_(group) {
    installKitAccessibility();
}

ICControl::~ICControl() = default;

void ICControl::setText(std::string_view text, bool repaint) {
    stored_ = UString(text);
    // textChanged runs before the repaint, so subclasses have split the new text before draw uses
    // it.
    textChanged();
    if (repaint) {
        update();
    }
}

QColor ICControl::optionColour(std::string_view key, QColor def) const {
    const UString value = trim(options_.get(key));
    if (value.empty()) {
        return def;
    }
    // Example: "255, 128, 300" gives 255, 128 and 255, each field clamped to 0..255.
    if (value.find(',') != UString::npos) {
        int rgb[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            rgb[i] = std::clamp(std::atoi(field(value, ",", i).c_str()), 0, 255);
        }
        return QColor(rgb[0], rgb[1], rgb[2]);
    }
    // The number has red in the lowest byte, green in the next and blue in the third.
    const std::uint32_t bgr = parseColour(value, 0);
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

bool ICControl::hintInfo(QPoint, DProps&) const {
    return false;
}

std::optional<QColor> ICControl::backgroundAt(QPoint) const {
    return std::nullopt;
}

QColor ICControl::parentBackground() const {
    return backgroundBehind(this, pos());
}

KitText ICControl::splitText(std::string_view text) {
    return KitText{field(text, "#", 0), field(text, "#", 1), field(text, "#", 2)};
}

bool ICControl::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Only focus by Tab, Backtab or a shortcut shows the cue; a mouse click gives the focus
        // without it.
        keyboardCue_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::ShortcutFocusReason;
        update();
        break;
    }
    case QEvent::KeyPress:
        // Any key press while focused turns the cue on, as the user is now working with the
        // keyboard.
        if (!keyboardCue_) {
            keyboardCue_ = true;
            update();
        }
        break;
    case QEvent::FocusOut:
        keyboardCue_ = false;
        update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void ICControl::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect clip = e->rect();
    eraseBackground(p, clip);
    draw(p, clip);
    afterPaint(p);
}

void ICControl::eraseBackground(QPainter& p, const QRect& clip) {
    p.fillRect(clip, parentBackground());
}

void ICControl::draw(QPainter&, const QRect&) {}

void ICControl::afterPaint(QPainter&) {}

bool ICControl::answerHint(DProps& hint, std::string_view head, std::string_view text, bool dyna) {
    if (text.empty()) {
        return false;
    }
    hint.set("head", head);
    hint.set("text", text);
    hint.set("dyna", dyna ? "1" : "0");
    return true;
}

DProps ICControl::message(std::string_view type) const {
    DProps m;
    m.set("msg", "WM_COMMAND");
    m.setInt("id", id_);
    m.set("type", type);
    return m;
}

QColor backgroundBehind(const QWidget* asking, QPoint inParent) {
    const QWidget* parent = asking ? asking->parentWidget() : nullptr;
    if (!parent) {
        // A widget without a parent uses its palette's button colour; a null widget gets light
        // grey.
        return asking ? asking->palette().color(QPalette::Button) : QColor(240, 240, 240);
    }
    // Siblings are asked in the order of children() and the first answer wins; the asking control
    // is skipped so that an ICBack asking through parentBackground does not answer itself.
    for (const QObject* child : parent->children()) {
        const auto* control = qobject_cast<const ICControl*>(child);
        if (!control || control == asking || control->isHidden()) {
            continue;
        }
        if (const auto colour = control->backgroundAt(inParent)) {
            return *colour;
        }
    }
    if (const auto* panel = qobject_cast<const ICPanel*>(parent)) {
        return panel->backgroundAt(inParent);
    }
    return asking->palette().color(QPalette::Button);
}

QString kitQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor blendColour(QColor a, QColor b, int strength) {
    strength = std::clamp(strength, 0, 255);
    const auto mix = [strength](int x, int y) {
        // Example: strength 128 with a = 255 and b = 0 gives 32640 / 255 = 128.
        return (x * strength + y * (255 - strength)) / 255;
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

} // namespace qorva
