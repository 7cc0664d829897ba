#pragma once

// The main window: the menu bar and, below it, the panels of the project. It is told about
// changes of the project through notify() and hands each notification on to its panels.
//
// Layout: the header (WinControls) spans the top; the project panel (WinSolution) sits at the
// left below it with the width it reports; the rest shows either the calculation panel
// (WinBuffer, tab 0) or the info panel (WinInfo, tab 1), never both.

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
class WinControls;
class WinInfo;
class WinSolution;

class ICRWindow : public QMainWindow {
public:
    explicit ICRWindow(ICRApp& app);
    ~ICRWindow() override;

    // A change of the project; sender is the panel that caused it, or null. The window reacts
    // itself, then hands the code to the header, the project panel, the calculation panel and
    // the info panel, in that order.
    void notify(Notify code, QObject* sender = nullptr);

    // An application event (ICRApp::raiseEvent), before the application reacts to it. Events 2,
    // 4, 14 and 15 reach the panels as the notifications of the same numbers.
    void onAppEvent(AppEvent code, std::intptr_t a, std::intptr_t b);

    WinControls* header() const { return header_; }
    WinSolution* solutionPanel() const { return solution_; }
    // The calculation panel (WinBuffer).
    QWidget* bufferPanel() const { return buffer_; }
    WinInfo* infoPanel() const { return info_; }
    // Shows the calculation panel for tab 0, the info panel for tab 1, neither for any other.
    void showTab(int index);

    // Replaces the File menu's recent-projects pop-up (its seventh item) by one with an item per
    // path, titled title; greyed when paths is empty.
    void rebuildRecentMenu(const std::vector<UString>& paths, std::string_view title);

    // Sets the pop-up captions and the item texts from a copy of the translation section
    // "menu"; an empty section leaves them as they are.
    void applyMenuTexts(const DProps& menu);

    // Enables each command that is built; Save only while the title shows the project changed,
    // Save As only while the project has a buffer; the panels' buttons likewise. Run at every
    // title refresh.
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
    void buildPanels();
    // The calculation panel, made once with the other panels. A panel that is a NotifyTarget
    // gets every notification the other panels get.
    QWidget* createBufferPanel(QWidget* parent);
    void layoutPanels();
    bool eventFilter(QObject* watched, QEvent* e) override;
    QAction* addCommand(QMenu* menu, int id, const char* text, bool enabled,
                        const QKeySequence& shortcut = {});
    void savePlacement();

    ICRApp& app_;
    WinControls* header_ = nullptr;
    WinSolution* solution_ = nullptr;
    QWidget* buffer_ = nullptr;
    WinInfo* info_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* recentPopup_ = nullptr;
    std::map<int, QAction*> commands_;
    std::optional<WindowPlacement> placement_;
    bool tracking_ = false;
};

} // namespace qorva
