#pragma once

// The main window: the menu bar and, below it, the panels of the project. It is told about
// changes of the project through notify() and hands each notification on to its panels.

#include "core/dprops.h"
#include "core/ustring.h"
#include "ui/notifications.h"
#include "ui/window_placement.h"

#include <QMainWindow>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QKeySequence;
class QMenu;

namespace qorva {

class ICRApp;

class ICRWindow : public QMainWindow {
public:
    explicit ICRWindow(ICRApp& app);
    ~ICRWindow() override;

    // A change of the project; sender is the panel that caused it, or null.
    void notify(Notify code, QObject* sender = nullptr);

    // An application event (ICRApp::raiseEvent), before the application reacts to it.
    void onAppEvent(AppEvent code, std::intptr_t a, std::intptr_t b);

    // Replaces the File menu's recent-projects pop-up (its seventh item) by one with an item per
    // path, titled title; greyed when paths is empty.
    void rebuildRecentMenu(const std::vector<UString>& paths, std::string_view title);

    // Sets the pop-up captions and the item texts from a copy of the translation section
    // "menu"; an empty section leaves them as they are.
    void applyMenuTexts(const DProps& menu);

    // Enables each command that is built; Save only while the title shows the project changed,
    // Save As only while the project has a buffer. Run at every title refresh.
    void updateCommandStates();

    // The menu item of a command number (kCmd...), or null.
    QAction* commandAction(int id) const;
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    QMenu* recentMenu() const { return recentMenu_; }

    // Takes the placement stored as text (from "position") and shows the window with it; a
    // missing or unusable placement centres the window at its default size. From then on every
    // move and size change is written back to "position".
    void showPlaced(std::string_view placementText);

    // The recent-projects list as a pop-up menu (the header's recent button): below anchor, or
    // at the mouse position without one. The items are the File menu's own.
    bool popUpRecent(QWidget* anchor = nullptr);
    QMenu* recentPopup() const { return recentPopup_; }

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, int id, const char* text, bool enabled,
                        const QKeySequence& shortcut = {});
    void savePlacement();

    ICRApp& app_;
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* recentPopup_ = nullptr;
    std::map<int, QAction*> commands_;
    std::optional<WindowPlacement> placement_;
    bool tracking_ = false;
};

} // namespace qorva
