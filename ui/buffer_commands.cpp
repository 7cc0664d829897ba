#include "core/text.h"
#include "ui/dlg_buffer.h"
#include "ui/icr_app.h"
#include "ui/icr_window.h"

#include <cstdlib>
#include <vector>

namespace qorva {

namespace {

std::vector<UString> bufferNames(const DCSSolution& project) {
    std::vector<UString> names;
    for (const DCSProject& entry : project.entries())
        names.push_back(entry.name());
    return names;
}

// The wait cursor for as long as the guard lives, whichever way the command ends.
class BusyPeriod {
public:
    explicit BusyPeriod(ICRApp& app)
        : app_(app) {
        app_.beginWait();
    }
    ~BusyPeriod() { app_.endWait(); }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

private:
    ICRApp& app_;
};

// "Buffer n" for the first n from the number of buffers plus one that no buffer bears.
UString proposedBufferName(const DCSSolution& project) {
    for (long n = project.count() + 1;; ++n) {
        UString name = format("Buffer %ld", n);
        if (project.entryByName(name) == nullptr)
            return name;
    }
}

bool runBufferDialog(ICRApp& app, DProps& params) {
    DProps texts;
    app.translations().sectionFor("dialog.newbuffer", texts);
    DlgBuffer dialog(params, texts, app.fonts(), bufferNames(app.project()), app.mainWindow());
    return dialog.run();
}

} // namespace

bool ICRApp::addBuffer() {
    DProps params;
    params.set("title", "title.new");
    params.set("hlist", "hlist.new");
    params.set("name", proposedBufferName(project()));
    params.set("id", "0");
    if (!runBufferDialog(*this, params))
        return false;
    if (!project().addEntry(params.get("name"), std::atoi(params.get("id").c_str())))
        return false;
    project().select(project().count() - 1);
    setWindowTitle(false);
    if (ICRWindow* window = mainWindow())
        window->notify(Notify::ContentChanged);
    return true;
}

bool ICRApp::editBuffer() {
    const DCSProject* entry = project().entryAt(-1);
    if (entry == nullptr)
        return false;
    const UString oldName = entry->name();
    DProps params;
    params.set("title", "title.edit");
    params.set("hlist", "hlist.edit");
    params.set("name", oldName);
    params.set("id", format("%d", entry->record().systemIndex()));
    params.set("mode", "1");
    // The dialog runs its own event loop: the entry is looked up again afterwards.
    if (!runBufferDialog(*this, params))
        return false;
    const UString name = params.get("name");
    if (name.empty())
        return false;
    DCSProject* renamed = project().entryAt(-1);
    if (renamed == nullptr)
        return false;
    // The project's change detection compares names, so a rename shows as a change and the
    // same name typed again does not: nothing extra is counted here.
    if (name != oldName && !project().renameEntry(-1, name))
        return false;
    renamed->record().recalculate(false);
    renamed->synchronise();
    setWindowTitle(false);
    if (ICRWindow* window = mainWindow())
        window->notify(Notify::ContentChanged);
    return true;
}

bool ICRApp::deleteBuffer() {
    const DCSProject* entry = project().entryAt(-1);
    if (entry == nullptr)
        return false;
    DProps variables = this->variables();
    variables.set("name", entry->name());
    const MessageText question = translations().message("buffer.delete", "", variables);
    if (!question.text.empty() && messageBox(question.text, UPrompts::Buttons::YesNo,
                                             UPrompts::Icon::Question) != UPrompts::Answer::Yes)
        return false;
    if (!project().removeSelected())
        return false;
    const BusyPeriod busy(*this);
    // The main window passes both on to its panels as notifications 4 and 15.
    raiseEvent(AppEvent::BufferDeleted);
    raiseEvent(AppEvent::SelectionChanged);
    setWindowTitle(false);
    return true;
}

} // namespace qorva
