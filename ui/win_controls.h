#pragma once

// The header of the main window: the project buttons (Create, Open, the recent-projects drop-down
// and Save) and the Data/Info tabs that choose what the right side of the window shows.
//
// The buttons raise their commands through the application and show greyed while the
// application cannot run them. The header reports its height (the bottom of the tab strip) and
// its width (the right edge of the Save button plus 4) to the main window, which lays the panels
// out by them.

#include "ui/notifications.h"

#include <QWidget>
#include <map>

class QTabBar;
class QAbstractButton;

namespace qorva {

class ICRApp;

class WinControls : public QWidget, public NotifyTarget {
    Q_OBJECT
public:
    WinControls(ICRApp& app, QWidget* parent);
    ~WinControls() override;

    void onNotify(Notify code, QObject* sender) override;

    // Greys each button whose command the application cannot run now.
    void updateCommandStates();

    // The selected tab: 0 Data, 1 Info.
    int selectedTab() const;
    // Selects a tab as a click on it does (tabSelected follows).
    void selectTab(int index);
    bool tabsEnabled() const;

    // Height: the bottom of the tab strip. Width: the right edge of the Save button plus 4.
    QSize reportedSize() const;

    // The button of a command (kCmdCreate, kCmdOpen, kCmdRecentPopup, kCmdSave), or null.
    QAbstractButton* button(int command) const;

signals:
    // The user (or selectTab) chose a tab.
    void tabSelected(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutControls();

    ICRApp& app_;
    std::map<int, QAbstractButton*> buttons_;
    QTabBar* tabs_ = nullptr;
};

} // namespace qorva
