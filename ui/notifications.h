#pragma once

// The numbers the main window, its panels and the reports window are told about changes with.
// They are the program's own numbers: panels and commands agree on them, so they never change.

class QObject;

namespace qorva {

// Notifications handed to the main window and from it to the panels (notify(code, sender)).
enum class Notify : int {
    ProjectCleared = 1,       // the project was left: panels let go of its buffers
    ProjectLoaded = 2,        // a project was created or opened
    Reserved3 = 3,            // no reaction
    ContentChanged = 4,       // buffer list or buffer contents changed
    OpenCommandLineFile = 11, // open the project named on the command line
    LayoutChanged = 13,       // a panel changed its size
    ProjectSaved = 14,        // the project was saved
    SelectionChanged = 15,    // another buffer is selected
    ListChanged = 16,         // the buffer list must be refilled
    PrintersEnumerated = 19,  // the printer enumeration has finished
};

// Application events (raiseEvent(code, a, b)), handed to the main window and the reports window.
enum class AppEvent : int {
    TitleKeepState = 1, // set the window title keeping the remembered changed state
    ProjectOpened = 2,
    BufferDeleted = 4,
    ProjectSaved = 14,
    SelectionChanged = 15,
    StartupFinished = 17,
    BringToFront = 20,
};

// What a panel of the main window is: something the window hands every notification to, with
// the panel (or null) that caused it.
class NotifyTarget {
public:
    virtual void onNotify(Notify code, QObject* sender) = 0;

protected:
    ~NotifyTarget() = default;
};

} // namespace qorva
