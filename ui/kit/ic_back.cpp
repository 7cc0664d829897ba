/*
 * A non-interactive background control that draws a fill colour and an optional image into one
 * cached image, then uses that cache both to paint itself and to answer the background queries of
 * the controls standing on it. attachOptions reads the options and loads the image, render
 * rebuilds the cache only when the size or the fill colour changed, and eraseBackground copies the
 * clipped part from the cache; draw adds nothing.
 */
#include "ui/kit/ic_back.h"

#include "core/dparser.h"

#include <QPainter>

namespace qorva {

ICBack::ICBack(int id, std::string_view optionsText, QWidget* parent, long group)
    : ICControl(id, parent, group) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    attachOptions(optionsText);
}

ICBack::~ICBack() = default;

void ICBack::attachOptions(std::string_view optionsText) {
    readAttributes(optionsText, options());
    image_ = loadKitImage(options().get("rsrc"), 1.0);
    // Clearing the cache makes render draw again even when the size and fill are unchanged,
    // because the image may have changed.
    rendered_ = QImage();
    const UString name = options().get("name", options().get("rsrc"));
    setAccessibleName(kitQString(name));
    render();
    update();
}

void ICBack::render() const {
    // With an empty size the cache stays null, so backgroundAt answers nothing.
    if (size().isEmpty()) {
        rendered_ = QImage();
        return;
    }
    // A background of its own, else the colour behind it: never itself (see backgroundAt).
    QColor fill = optionColour("color.back", QColor());
    if (!fill.isValid()) {
        fill = parentBackground();
    }
    if (rendered_.size() == size() && renderedFill_ == fill) {
        return;
    }
    renderedFill_ = fill;
    rendered_ = QImage(size(), QImage::Format_RGB32);
    QPainter p(&rendered_);
    p.fillRect(rendered_.rect(), fill);
    if (!image_.isNull()) {
        const UString mode = options().get("mode");
        if (mode == "tile") {
            p.drawTiledPixmap(rendered_.rect(), QPixmap::fromImage(image_.image));
        } else if (mode == "center") {
            // "center" keeps the image at its own size with its centre on the control's centre: a
            // 20x10 image in a 100x50 control is drawn at 40,20.
            const QRect r(QPoint(0, 0), image_.size);
            p.drawImage(r.translated(rendered_.rect().center() - r.center()), image_.image);
        } else {
            p.drawImage(rendered_.rect(), image_.image);
        }
    }
}

std::optional<QColor> ICBack::backgroundAt(QPoint inParent) const {
    if (!geometry().contains(inParent)) {
        return std::nullopt;
    }
    render();
    if (rendered_.isNull()) {
        return std::nullopt;
    }
    // The point comes in the parent's coordinates and is moved into the cache's by subtracting the
    // control's position.
    return rendered_.pixelColor(inParent - pos());
}

void ICBack::eraseBackground(QPainter& p, const QRect& clip) {
    render();
    p.drawImage(clip, rendered_, clip);
}

void ICBack::draw(QPainter&, const QRect&) {}

void ICBack::resizeEvent(QResizeEvent* e) {
    ICControl::resizeEvent(e);
    render();
}

} // namespace qorva
