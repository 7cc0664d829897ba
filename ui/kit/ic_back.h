#pragma once

// An image background for a part of a panel. Its options are given as a text of
// "${name:value}" attributes: "rsrc" names the image (see kit_images.h), "color.back" the colour
// around and under it (else the colour behind the control), "mode" is "stretch" (default),
// "center" or "tile". It passes the mouse through to what lies below, and answers the
// background query of the controls standing on it with the colour of its pixel at the point.

#include "ui/kit/ic_control.h"
#include "ui/kit/kit_images.h"

#include <QImage>

namespace qorva {

class ICBack : public ICControl {
    Q_OBJECT
public:
    ICBack(int id, std::string_view optionsText, QWidget* parent = nullptr, long group = 0);
    ~ICBack() override;

    // Reads "${name:value}" options into options() (replacing) and loads the image again.
    void attachOptions(std::string_view optionsText);
    bool hasImage() const { return !image_.isNull(); }

    std::optional<QColor> backgroundAt(QPoint inParent) const override;

protected:
    void eraseBackground(QPainter& p, const QRect& clip) override;
    void draw(QPainter& p, const QRect& clip) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Draws the control's face when its size or the colour behind it changed.
    void render() const;

    KitImage image_;
    mutable QImage rendered_; // the control's whole face, for the background query
    mutable QColor renderedFill_;
};

} // namespace qorva
