/*
 * Builds the main window's header: four command buttons in a row with a two-tab strip below them,
 * placed by hand in layoutControls rather than by a layout. Each button runs its command id
 * through the application when clicked and is kept in buttons_ under that id, where
 * updateCommandStates, button and reportedSize find it. Notifications either place the controls
 * again or enable and disable the tabs. A cleared project falls back to the first tab.
 */
#include "ui/win_controls.h"

#include "report/named_colours.h"
#include "ui/command_ids.h"
#include "ui/icr_app.h"
#include "ui/kit/kit_images.h"
#include "ui/panel_texts.h"

#include <QPushButton>
#include <QTabBar>

namespace qorva {

namespace {

// Where the buttons start, the gap between them and the tab strip's start.
constexpr int kMargin = 4;
constexpr int kGap = 2;
constexpr int kTabOffset = 5;
constexpr int kImageSize = 24;

} // namespace

WinControls::WinControls(ICRApp& app, QWidget* parent)
    : QWidget(parent)
    , app_(app) {
    setObjectName(QStringLiteral("WinControls"));
    setAccessibleName(QStringLiteral("Header"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, namedColour("panel.back"));
    setPalette(pal);

    // Texts and hints are looked up under "window.header", and each call also passes the English
    // text.
    const PanelTexts texts(app_.translations(), "window.header");
    struct Spec {
        int id;
        const char* name;
        const char* image;
        QString text;
        QString hint;
    };
    const Spec specs[] = {
        {kCmdCreate, "create", "BNEW24", texts.text("create", "Create"),
         texts.hint("create", "Create a new project")},
        {kCmdOpen, "open", "BOPEN24", texts.text("open", "Open"),
         texts.hint("open", "Open a project")},
        {kCmdRecentPopup, "recent", "BRECENT24", QString(),
         texts.hint("recent", "Recent Projects")},
        {kCmdSave, "save", "BSAVE24", texts.text("save", "Save"),
         texts.hint("save", "Save the project")},
    };
    const QFont* font = app_.font("buttNorm");
    for (const Spec& spec : specs) {
        auto* b = new QPushButton(spec.text, this);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setToolTip(spec.hint);
        // The recent button has no caption, so its accessible name falls back to its hint.
        b->setAccessibleName(spec.text.isEmpty() ? spec.hint : spec.text);
        const QIcon icon = loadKitIcon(spec.image);
        b->setIcon(icon);
        b->setIconSize(QSize(kImageSize, kImageSize));
        // Without its image the recent button would be an empty box.
        if (spec.text.isEmpty() && icon.isNull())
            b->setText(QStringLiteral("\u25BE"));
        if (font != nullptr)
            b->setFont(*font);
        const int id = spec.id;
        connect(b, &QPushButton::clicked, this, [this, id] { app_.runCommand(id); });
        buttons_[id] = b;
    }

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setAccessibleName(QStringLiteral("Panels"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->addTab(texts.text("tab.data", "Data"));
    tabs_->addTab(texts.text("tab.info", "Info"));
    tabs_->setTabToolTip(0, texts.hint("tab.data", "Buffer calculation"));
    tabs_->setTabToolTip(1, texts.hint("tab.info", "Description and notes of the buffer"));
    if (font != nullptr)
        tabs_->setFont(*font);
    // The first tab is made current before the signal is connected, so building the header raises
    // no tabSelected.
    tabs_->setCurrentIndex(0);
    connect(tabs_, &QTabBar::currentChanged, this, &WinControls::tabSelected);

    updateCommandStates();
    layoutControls();
}

WinControls::~WinControls() = default;

void WinControls::onNotify(Notify code, QObject* sender) {
    switch (code) {
    // A cleared project returns to the Data tab, which raises tabSelected through selectTab, and
    // locks the tabs until a project is loaded.
    case Notify::ProjectCleared:
        selectTab(0);
        tabs_->setEnabled(false);
        break;
    case Notify::ProjectLoaded:
        tabs_->setEnabled(true);
        break;
    case Notify::ContentChanged:
        if (tabs_->count() > 0) {
            layoutControls();
            tabs_->update();
        }
        break;
    case Notify::LayoutChanged:
    case Notify::SelectionChanged:
        layoutControls();
        break;
    case Notify::ProjectSaved:
        // A save raised by this header itself does not start another layout pass.
        if (sender != this)
            layoutControls();
        break;
    default:
        break;
    }
}

void WinControls::updateCommandStates() {
    for (const auto& [id, b] : buttons_)
        b->setEnabled(app_.commandAvailable(id));
}

int WinControls::selectedTab() const {
    return tabs_->currentIndex();
}

void WinControls::selectTab(int index) {
    if (index < 0 || index >= tabs_->count())
        return;
    // QTabBar emits no currentChanged when the index stays the same, so the signal is raised here
    // and listeners still react to a repeated selection.
    if (tabs_->currentIndex() == index)
        emit tabSelected(index);
    else
        tabs_->setCurrentIndex(index);
}

bool WinControls::tabsEnabled() const {
    return tabs_->isEnabled();
}

QSize WinControls::reportedSize() const {
    const QAbstractButton* save = buttons_.at(kCmdSave);
    // The width adds kMargin to the pixel after Save's right edge: if Save spans 150 to 221, the
    // width is 222 + 4 = 226. The height is the pixel below the tab strip.
    return {save->geometry().right() + 1 + kMargin, tabs_->geometry().bottom() + 1};
}

QAbstractButton* WinControls::button(int command) const {
    const auto it = buttons_.find(command);
    return it == buttons_.end() ? nullptr : it->second;
}

void WinControls::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutControls();
}

void WinControls::layoutControls() {
    int rowHeight = 0;
    // All buttons take the tallest height hint so they line up in one row.
    for (const auto& [id, b] : buttons_)
        rowHeight = std::max(rowHeight, b->sizeHint().height());
    int x = kMargin;
    for (const int id : {kCmdCreate, kCmdOpen, kCmdRecentPopup, kCmdSave}) {
        QAbstractButton* b = buttons_.at(id);
        // Text buttons are at least 72 pixels wide and the recent button at least square. For
        // example, with a row height of 30 and a Create hint 60 wide, Create gets 72 pixels at x 4
        // and Open starts at 4 + 72 + 2 = 78.
        const int w = std::max(b->sizeHint().width(), id == kCmdRecentPopup ? rowHeight : 72);
        b->setGeometry(x, kMargin, w, rowHeight);
        x += w + kGap;
    }
    // The tab strip sits one margin below the buttons and stretches to the right edge, with its
    // width clamped at zero.
    const int top = kMargin + rowHeight + kMargin;
    tabs_->setGeometry(kTabOffset, top, std::max(width() - kTabOffset, 0),
                       tabs_->sizeHint().height());
}

} // namespace qorva
