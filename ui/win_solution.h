#pragma once

// The project panel: the project's name and description, the checkable list of its buffers with
// the buttons that add, remove, rename, move and report them, and the time of the last save.
//
// The panel edits the open project (ICRApp::project()) directly: the name and the description as
// they are typed, a row's check box as the buffer's "active" flag, the selected row as the
// project's selection (then notification 15 tells the other panels). It keeps no pointer into the
// project's buffers; it looks the entry of a row up each time.

#include "ui/notifications.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorva {

class ICRApp;

class WinSolution : public QWidget, public NotifyTarget {
    Q_OBJECT
public:
    // Longest project name kept, in characters.
    static constexpr int kMaxNameChars = 1023;

    WinSolution(ICRApp& app, QWidget* parent);
    ~WinSolution() override;

    void onNotify(Notify code, QObject* sender) override;

    // Greys each button whose command the application cannot run now.
    void updateCommandStates();

    // The width the main window gives the panel.
    int reportedWidth() const;

    // Refills the list and the edits from the project (the list's rows then are the project's
    // entries in order, the project's selection selected).
    void fill();
    // How many times the list was filled: moving the first buffer up must not refill it.
    int fillCount() const { return fillCount_; }

    // Moves the selected buffer up or down; the list is refilled only when it moved.
    bool moveSelected(bool up);

    // The status line's text: "Modified" and the time of day of the last save, or empty for a
    // project never saved.
    QString statusText() const;

    QLineEdit* nameEdit() const { return name_; }
    QPlainTextEdit* descEdit() const { return desc_; }
    QTreeWidget* list() const { return list_; }
    QLabel* statusLabel() const { return status_; }
    // The button of a command (kCmdAddBuffer, ...) or of kMoveUp / kMoveDown, or null.
    QAbstractButton* button(int id) const;
    static constexpr int kMoveUp = 1;
    static constexpr int kMoveDown = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QAbstractButton* addButton(int id, const char* name, const char* image, const QString& text,
                               const QString& hint, const char* font);
    void clearList();
    void sizeColumns();
    void refreshStatus();
    void onNameEdited(const QString& text);
    void onDescChanged();
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onSelectionChanged();
    void notifyWindow(Notify code);
    void refreshTitle();

    ICRApp& app_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* desc_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    std::map<int, QAbstractButton*> buttons_;
    QString timeText_;
    // The row selected last: a click that leaves no row selected selects it again.
    int lastRow_ = -1;
    // Set while the panel fills its controls, so that the changes this causes are not taken as
    // the user's edits.
    bool filling_ = false;
    int fillCount_ = 0;
};

} // namespace qorva
