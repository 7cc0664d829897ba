/*
 * Shows a fixed-size, borderless start-up strip with a centred caption label above a centred
 * status label. showCaption() sets created_, places and shows the window, grabs the mouse where
 * the platform allows, and paints at once. Until showCaption() has run, setStatus() does nothing.
 * After that, setStatus() sends a private event that event() turns into the new status text and an
 * immediate repaint. closeSplash(), also run by the destructor, gives back a grab only if one was
 * taken and hides the window. visible_ makes a second call do nothing.
 */
#include "ui/dlg_startup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

namespace qorva {

namespace {

// The strip's size on a 96 dpi screen: 326 by 29 dialog units of the 8 point dialog font.
constexpr int kWidth = 489;
constexpr int kHeight = 47;

// The length is passed explicitly, so the view needs no terminating zero.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Carries the status text under the type that statusEventType() registered.
class StatusEvent : public QEvent {
public:
    explicit StatusEvent(QString text)
        : QEvent(DlgStartup::statusEventType())
        , text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The size is set in pixels, not points, so the text fits the fixed strip whatever the screen's
// dpi. 600 is demi-bold and 400 normal.
QFont ownFont(int pixelHeight, int weight) {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace

QEvent::Type DlgStartup::statusEventType() {
    // The static local registers the type only once, so each call returns the same value that
    // event() compares against.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

DlgStartup::DlgStartup(const QColor& background, const QFont* captionFont, const QFont* statusFont,
                       QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DlgStartup"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // Needed so the palette's Window colour actually fills the strip behind the translucent
    // labels.
    setAutoFillBackground(true);
    setFixedSize(kWidth, kHeight);

    caption_ = new QLabel(this);
    status_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    status_->setObjectName(QStringLiteral("status"));
    caption_->setFont(captionFont != nullptr ? *captionFont : ownFont(13, 600));
    status_->setFont(statusFont != nullptr ? *statusFont : ownFont(12, 400));
    for (QLabel* label : {caption_, status_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground); // drawn on the window's own colour
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(2);
    layout->addWidget(caption_);
    layout->addWidget(status_);
}

DlgStartup::~DlgStartup() {
    closeSplash();
}

void DlgStartup::showCaption(std::string_view caption) {
    // From here on setStatus() delivers its text.
    created_ = true;
    caption_->setText(qs(caption));
    // With no primary screen, the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        // Example: an available area of 1920 by 1040 has centre (959, 519). Centring the 489 by 47
        // frame there moves its top-left corner to (715, 496).
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    setFocus();
    // The offscreen and minimal platforms have no pointer to hold.
    const QString platform = QGuiApplication::platformName();
    // grabbing_ keeps a repeated showCaption() from grabbing a second time.
    if (!grabbing_ && platform != QLatin1String("offscreen") &&
        platform != QLatin1String("minimal")) {
        grabMouse();
        grabbing_ = true;
    }
    visible_ = true;
    // The start-up runs without an event loop: map and paint the window now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void DlgStartup::setStatus(std::string_view text) {
    if (!created_)
        return;
    StatusEvent e(qs(text));
    // sendEvent delivers synchronously, so the label holds the text before this returns, and an
    // event on the stack is enough.
    QCoreApplication::sendEvent(this, &e);
}

void DlgStartup::closeSplash() {
    if (!visible_)
        return;
    if (grabbing_) {
        releaseMouse();
        grabbing_ = false;
    }
    hide();
    visible_ = false;
}

QString DlgStartup::caption() const {
    return caption_->text();
}

QString DlgStartup::status() const {
    return status_->text();
}

bool DlgStartup::event(QEvent* e) {
    if (e->type() == statusEventType()) {
        status_->setText(static_cast<StatusEvent*>(e)->text());
        // repaint() draws now rather than waiting for an event loop that is not running yet.
        if (isVisible())
            repaint();
        return true;
    }
    return QDialog::event(e);
}

} // namespace qorva

namespace qorva {

void DlgStartup::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // A hairline edge, so that the white strip stays visible over a white window.
    QPainter painter(this);
    painter.setPen(QColor(190, 190, 190));
    // drawRect outlines one pixel past a rectangle's right and bottom. Shrinking by one keeps the
    // edge on the strip's last column and row, 488 and 46.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace qorva
