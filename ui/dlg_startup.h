#pragma once

// The splash window shown while the program starts: a borderless strip with the product name
// and a status line that the start-up changes as it goes. It takes no input; clicks during the
// start-up go nowhere.

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <optional>
#include <string_view>

class QLabel;

namespace qorva {

class DlgStartup : public QDialog {
public:
    // Fonts that are not given fall back to the splash's own faces.
    DlgStartup(const QColor& background, const QFont* captionFont, const QFont* statusFont,
               QWidget* owner = nullptr);
    ~DlgStartup() override;

    // Shows the window centred on the screen with caption, holding the mouse, and paints it at
    // once (the start-up does not return to the event loop until it ends).
    void showCaption(std::string_view caption);

    // Sends the status event to the window; dropped while the window was never shown.
    void setStatus(std::string_view text);

    // Hides the window and gives the mouse back.
    void closeSplash();

    bool shown() const { return visible_; }
    QString caption() const;
    QString status() const;

    // The event that carries a new status line (the text is in the event).
    static QEvent::Type statusEventType();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* caption_ = nullptr;
    QLabel* status_ = nullptr;
    bool created_ = false;
    bool visible_ = false;
    bool grabbing_ = false;
};

} // namespace qorva
