#pragma once

// The info panel: the selected buffer's description and notes, each with the check box that puts
// it into the report.
//
// Texts are stored in the buffer as they are typed (not when the edit loses the focus), so a save
// from the menu or a shortcut keeps the last keystroke and the title shows the change at once.
// The panel keeps no pointer into the project's buffers: it shows, and writes to, the project's
// selected buffer, and shows it again on every notification that may have changed or moved it.

#include "ui/notifications.h"

#include <QWidget>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;

namespace qorva {

class DCSProject;
class ICRApp;

class WinInfo : public QWidget, public NotifyTarget {
    Q_OBJECT
public:
    WinInfo(ICRApp& app, QWidget* parent);
    ~WinInfo() override;

    void onNotify(Notify code, QObject* sender) override;

    // Shows the project's selected buffer, or empty edits and cleared boxes without one.
    void showSelected();

    QPlainTextEdit* descEdit() const { return desc_; }
    QPlainTextEdit* notesEdit() const { return notes_; }
    QCheckBox* descBox() const { return descAdd_; }
    QCheckBox* notesBox() const { return notesAdd_; }

private:
    void store(std::string_view key, std::string_view value);

    ICRApp& app_;
    QGroupBox* descGroup_ = nullptr;
    QGroupBox* notesGroup_ = nullptr;
    QPlainTextEdit* desc_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QCheckBox* descAdd_ = nullptr;
    QCheckBox* notesAdd_ = nullptr;
    bool filling_ = false;
};

} // namespace qorva
