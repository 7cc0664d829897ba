/*
 * The program's main window: it builds the File and Help menus, whose actions all go to
 * ICRApp::runCommand by command number, and lays out four panels in the central widget. The header
 * strip runs along the top and the solution column down the left, and the buffer and info panels
 * share the rest, with the header's tab choosing which one shows. Notifications are handled here
 * first and then passed to every panel, and application events are turned into notifications. Once
 * showPlaced has run, each move, resize or state change writes the placement to the "position"
 * property, and closing the window goes through the Exit command.
 */
#include "ui/icr_window.h"

#include "report/named_colours.h"
#include "ui/command_ids.h"
#include "ui/icr_app.h"
#include "ui/win_buffer.h"
#include "ui/win_controls.h"
#include "ui/win_info.h"
#include "ui/win_solution.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace qorva {

namespace {

// The size of a first start, before the user has placed the window.
constexpr QSize kDefaultSize(960, 680);

// Copies by explicit length, so the text needs no terminating nul.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct MenuText {
    int id;
    const char* key;
};

// The items whose text comes from the "menu" section; the others keep their built-in text.
constexpr MenuText kMenuTexts[] = {
    {kCmdCreate, "file.create"},     {kCmdOpen, "file.open"}, {kCmdSave, "file.save"},
    {kCmdSaveAs, "file.saveas"},     {kCmdExit, "file.exit"}, {kCmdViewLog, "help.viewlog"},
    {kCmdCleanLog, "help.cleanlog"}, {kCmdHelp, "help.help"}, {kCmdAbout, "help.about"},
};

// The File menu's position of the recent-projects pop-up.
constexpr int kRecentPosition = 6;

} // namespace

ICRWindow::ICRWindow(ICRApp& app)
    : app_(app) {
    setObjectName(QStringLiteral("ICRWindow"));
    setWindowTitle(QStringLiteral("QORVA Buffer"));
    // The background is filled with the "panel.back" colour, so any area the panels leave
    // uncovered shows that colour.
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("client"));
    QPalette pal = centre->palette();
    pal.setColor(QPalette::Window, namedColour("panel.back"));
    centre->setPalette(pal);
    centre->setAutoFillBackground(true);
    setCentralWidget(centre);
    buildMenus();
    buildPanels();
}

ICRWindow::~ICRWindow() = default;

void ICRWindow::buildPanels() {
    QWidget* centre = centralWidget();
    header_ = new WinControls(app_, centre);
    solution_ = new WinSolution(app_, centre);
    buffer_ = createBufferPanel(centre);
    info_ = new WinInfo(app_, centre);
    connect(header_, &WinControls::tabSelected, this, &ICRWindow::showTab);
    // Every resize of the central widget reaches eventFilter, which lays the panels out again.
    centre->installEventFilter(this);
    // Visibility comes from the header's tab before the first layout, so only one of the two
    // panels sharing the right area shows.
    showTab(header_->selectedTab());
    layoutPanels();
    // The smallest window still shows every panel whole.
    const QSize head = header_->reportedSize();
    // Example: header 500x40, solution width 200, right side 250x280, solution minimum height 300
    // gives a minimum of max(500, 450) = 500 wide and 40 + max(300, 280) = 340 high.
    const QSize right = buffer_->minimumSizeHint().expandedTo(info_->minimumSizeHint());
    centre->setMinimumSize(std::max(head.width(), solution_->reportedWidth() + right.width()),
                           head.height() +
                               std::max(solution_->minimumSizeHint().height(), right.height()));
}

QWidget* ICRWindow::createBufferPanel(QWidget* parent) {
    auto* panel = new WinBuffer(app_, parent);
    panel->setAccessibleName(QStringLiteral("Calculation"));
    return panel;
}

void ICRWindow::showTab(int index) {
    // Index 0 shows the buffer panel and 1 the info panel; any other index hides both.
    buffer_->setVisible(index == 0);
    info_->setVisible(index == 1);
}

void ICRWindow::layoutPanels() {
    const QWidget* centre = centralWidget();
    const int width = centre->width();
    const int height = centre->height();
    const int top = header_->reportedSize().height();
    // The solution column is capped at the window width, and the max(…, 0) calls keep the sizes
    // from going negative when the window is narrower or shorter than the header. Example: 960x600
    // with a 40-high header and a 250-wide column gives the right panels (250, 40, 710, 560).
    const int left = std::min(solution_->reportedWidth(), width);
    header_->setGeometry(0, 0, width, top);
    solution_->setGeometry(0, top, left, std::max(height - top, 0));
    const QRect rest(left, top, std::max(width - left, 0), std::max(height - top, 0));
    buffer_->setGeometry(rest);
    info_->setGeometry(rest);
}

bool ICRWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == centralWidget() && e->type() == QEvent::Resize)
        layoutPanels();
    return QMainWindow::eventFilter(watched, e);
}

QAction* ICRWindow::addCommand(QMenu* menu, int id, const char* text, bool enabled,
                               const QKeySequence& shortcut) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    // The menu shows the shortcut in the platform's own words.
    action->setShortcut(shortcut);
    // The flag only sets the starting state; updateCommandStates later sets every registered
    // action again from commandAvailable.
    action->setEnabled(enabled && app_.commandAvailable(id));
    // The map holds one action per id, and a later action with the same id replaces the earlier
    // one.
    commands_[id] = action;
    connect(action, &QAction::triggered, this, [this, id] { app_.runCommand(id); });
    return action;
}

void ICRWindow::buildMenus() {
    // The order matters: rebuildRecentMenu finds the Recent item at index 6, separators included
    // (Create, Open, separator, Save, Save As, separator, Recent).
    fileMenu_ = menuBar()->addMenu(QStringLiteral("File"));
    // Commands that are not built yet stay greyed rather than pretending to work. Every
    // shortcut a menu shows is a real one.
    addCommand(fileMenu_, kCmdCreate, "Create", false, QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(fileMenu_, kCmdOpen, "Open", false, QKeySequence(Qt::CTRL | Qt::Key_O));
    fileMenu_->addSeparator();
    addCommand(fileMenu_, kCmdSave, "Save", false, QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(fileMenu_, kCmdSaveAs, "Save As...", false);
    fileMenu_->addSeparator();
    // A placeholder that rebuildRecentMenu swaps for a submenu of recent paths.
    addCommand(fileMenu_, kCmdRecent, "Recent files", false);
    fileMenu_->addSeparator();
    addCommand(fileMenu_, kCmdSettings, "Settings...", false);
    fileMenu_->addSeparator();
    addCommand(fileMenu_, kCmdExit, "Exit", true);

    helpMenu_ = menuBar()->addMenu(QStringLiteral("Help"));
    addCommand(helpMenu_, kCmdViewLog, "View Log", false, QKeySequence(Qt::CTRL | Qt::Key_L));
    addCommand(helpMenu_, kCmdCleanLog, "Clean Out Log", false);
    helpMenu_->addSeparator();
    addCommand(helpMenu_, kCmdHelp, "Help", false);
    helpMenu_->addSeparator();
    addCommand(helpMenu_, kCmdAbout, "About", true);
}

QAction* ICRWindow::commandAction(int id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

void ICRWindow::rebuildRecentMenu(const std::vector<UString>& paths, std::string_view title) {
    const QList<QAction*> items = fileMenu_->actions();
    // With fewer than seven File actions there is no Recent slot, and the menu is left untouched.
    if (items.size() <= kRecentPosition)
        return;
    QAction* old = items[kRecentPosition];
    // The action after the slot is normally the following separator, so the new submenu takes the
    // same place; a null value appends it at the end.
    QAction* before = items.size() > kRecentPosition + 1 ? items[kRecentPosition + 1] : nullptr;
    fileMenu_->removeAction(old);
    // The ids are forgotten first, so commands_ never points at actions that are about to be
    // deleted.
    commands_.erase(kCmdRecent);
    for (int id = kCmdRecentFirst; id <= kCmdRecentLast; ++id)
        commands_.erase(id);
    // The list is rebuilt from inside one of its own items (opening a recent project puts it
    // first), so the old menu and its items go only once that item is done.
    if (recentMenu_ != nullptr && old == recentMenu_->menuAction())
        recentMenu_->deleteLater();
    else if (old->parent() == fileMenu_)
        old->deleteLater();
    // The pop-up holds the old submenu's actions, so it drops them before they are deleted.
    if (recentPopup_ != nullptr)
        recentPopup_->clear();

    recentMenu_ = new QMenu(qs(title), fileMenu_);
    recentMenu_->setObjectName(QStringLiteral("recent"));
    int id = kCmdRecentFirst;
    // Ids follow the list order, so the first path gets kCmdRecentFirst; paths past kCmdRecentLast
    // are left out.
    for (const UString& path : paths) {
        if (id > kCmdRecentLast)
            break;
        addCommand(recentMenu_, id, path.c_str(), true);
        ++id;
    }
    fileMenu_->insertMenu(before, recentMenu_);
    // An empty list leaves the submenu in the menu but greyed.
    recentMenu_->menuAction()->setEnabled(!paths.empty());
}

void ICRWindow::applyMenuTexts(const DProps& menu) {
    // An empty "menu" section keeps every built-in text; a key that is missing keeps that item's
    // current text.
    if (menu.count() == 0)
        return;
    fileMenu_->setTitle(qs(menu.get("file", fileMenu_->title().toStdString())));
    helpMenu_->setTitle(qs(menu.get("help", helpMenu_->title().toStdString())));
    for (const MenuText& item : kMenuTexts) {
        QAction* action = commandAction(item.id);
        if (action == nullptr)
            continue;
        // A shortcut written after a tab in the translation is a label only; the menu names the
        // item's real shortcut itself.
        UString text = menu.get(item.key, action->text().toStdString());
        // Example: "&Open\tCtrl+O" becomes "&Open".
        if (const std::size_t tab = text.find('\t'); tab != UString::npos)
            text.erase(tab);
        action->setText(qs(text));
    }
    menuBar()->update();
}

void ICRWindow::updateCommandStates() {
    const DCSSolution& project = app_.project();
    for (const auto& [id, action] : commands_) {
        bool enabled = app_.commandAvailable(id);
        if (id == kCmdSave)
            enabled = enabled && app_.titleShowsModified();
        else if (id == kCmdSaveAs)
            enabled = enabled && project.count() > 0;
        action->setEnabled(enabled);
    }
    if (header_ != nullptr)
        header_->updateCommandStates();
    if (solution_ != nullptr)
        solution_->updateCommandStates();
}

void ICRWindow::notify(Notify code, QObject* sender) {
    // Window-level reactions come first, then every panel gets the same code.
    switch (code) {
    case Notify::ProjectLoaded:
        app_.setWindowTitle(false);
        break;
    case Notify::OpenCommandLineFile:
        app_.openProject(app_.commandLine().get("file"));
        break;
    case Notify::PrintersEnumerated:
        // A warning appears only when the enumeration left no usable printer.
        if (app_.printers().empty()) {
            const MessageText m = app_.translations().message(
                "printers.failed",
                "Cannot find system printers. You won't be able to print your reports",
                app_.variables());
            app_.messageBox(m.text, UPrompts::Buttons::Ok, UPrompts::Icon::Warning, m.caption);
        }
        break;
    default:
        break;
    }
    // The buffer panel reaches the list through dynamic_cast, so it is skipped when it is not a
    // NotifyTarget.
    NotifyTarget* const panels[] = {header_, solution_, dynamic_cast<NotifyTarget*>(buffer_),
                                    info_};
    for (NotifyTarget* panel : panels) {
        if (panel != nullptr)
            panel->onNotify(code, sender);
    }
    // The layout is redone after the panels have seen the code, so the sizes they now report are
    // used.
    if (code == Notify::LayoutChanged || code == Notify::ProjectSaved)
        layoutPanels();
}

void ICRWindow::onAppEvent(AppEvent code, std::intptr_t /*a*/, std::intptr_t /*b*/) {
    // Only these four events become notifications; the others and both arguments are ignored here.
    switch (code) {
    case AppEvent::ProjectOpened:
        notify(Notify::ProjectLoaded);
        break;
    case AppEvent::BufferDeleted:
        notify(Notify::ContentChanged);
        break;
    case AppEvent::ProjectSaved:
        notify(Notify::ProjectSaved);
        break;
    case AppEvent::SelectionChanged:
        notify(Notify::SelectionChanged);
        break;
    default:
        break;
    }
}

bool ICRWindow::popUpRecent(QWidget* anchor) {
    // Answers false when there is no recent submenu or it holds no paths.
    if (recentMenu_ == nullptr || recentMenu_->actions().isEmpty())
        return false;
    if (recentPopup_ == nullptr) {
        recentPopup_ = new QMenu(this);
        recentPopup_->setObjectName(QStringLiteral("recentPopup"));
    }
    recentPopup_->clear();
    // The pop-up shares the submenu's actions, so choosing an item runs the same command number.
    recentPopup_->addActions(recentMenu_->actions());
    if (anchor == nullptr) {
        // Pressed with the mouse, the button is the widget under it; pressed with the keyboard,
        // the one with the focus.
        for (QWidget* w : {QApplication::widgetAt(QCursor::pos()), QApplication::focusWidget()}) {
            // Only a widget inside this window other than the window itself counts; failing both,
            // the menu opens at the mouse.
            if (w != nullptr && w != this && w->window() == this) {
                anchor = w;
                break;
            }
        }
    }
    const QPoint at =
        anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    recentPopup_->popup(at);
    return true;
}

void ICRWindow::showPlaced(std::string_view placementText) {
    placement_ = WindowPlacement::fromText(placementText);
    // Placement text that does not parse or cannot be applied gives the default size, centred on
    // the primary screen when there is one.
    if (!placement_ || !placement_->applyGeometry(*this)) {
        resize(kDefaultSize);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), kDefaultSize);
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // A window closed while minimised comes back normal: starting as an icon helps nobody.
    if (placement_ && placement_->state == WindowPlacement::State::Maximised)
        showMaximized();
    else
        show();
    // Until this is set, savePlacement does nothing, so no placement is written before the window
    // has been placed and shown.
    tracking_ = true;
}

void ICRWindow::savePlacement() {
    if (!tracking_)
        return;
    placement_ = WindowPlacement::of(*this, placement_);
    // The text is stored under "position" in the properties store.
    app_.properties().set("position", placement_->toText());
}

void ICRWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    savePlacement();
}

void ICRWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    savePlacement();
}

void ICRWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Of the change events, only window-state changes (maximise, restore, minimise) affect the
    // placement.
    if (e->type() == QEvent::WindowStateChange)
        savePlacement();
}

void ICRWindow::closeEvent(QCloseEvent* e) {
    // Closing the window is the Exit command; a No to its leave question keeps the window.
    if (!app_.exiting() && !app_.exitApp(0, false)) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

} // namespace qorva
