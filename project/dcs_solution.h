#pragma once

// The project document: a name, a description and an ordered list of buffer entries, with the
// selected entry, the placeholder variables of project texts and a copy of the translation
// globals.
//
// Document keys: "name", "desc", "time", "version", "file" (the file last saved to or loaded
// from, empty for a new project), "time.created", and from the first save on "app", "projects"
// and "time.last". Keys the program does not know stay in the list.
//
// Change detection compares the header (time, name, description, number of buffers), the buffer
// names in order and every entry's content with what markSaved() stored: editing something and
// editing it back leaves the project unchanged.
//
// Pointers to entries stay valid until the list of entries changes (add, remove, move, load).

#include "core/dparser.h"
#include "core/dprops.h"
#include "core/ustring.h"
#include "project/dcs_project.h"

#include <span>
#include <string_view>
#include <vector>

namespace qorva {

class DCSSolution {
public:
    static constexpr std::string_view kAppTitle = "QORVA Buffer";

    // A reset document.
    DCSSolution();
    DCSSolution(const DCSSolution&) = default;
    DCSSolution& operator=(const DCSSolution&) = default;
    DCSSolution(DCSSolution&&) = default;
    DCSSolution& operator=(DCSSolution&&) = default;
    virtual ~DCSSolution() = default;

    // An empty project: empty name and description, "time" = "0", "version" = "1", no entries,
    // selection 0, not modified; the globals are copied again from the source set last.
    void reset();
    // reset, then a new project with the given name and description, no file and the creation
    // time; not modified. Always succeeds.
    bool create(std::string_view name, std::string_view desc);

    // The name and the description are stored trimmed (no blanks or control bytes at their
    // ends). The name is one line: each line break inside it becomes a blank.
    void setName(std::string_view text);
    void setDesc(std::string_view text);
    UString name() const;
    UString desc() const;
    // The path of the file last saved to or loaded from; empty for a new project.
    UString filePath() const;

    // Appends a new entry (DCSProject::initEntry); false, with the document unchanged, when the
    // name is not a valid buffer name or the system is not in the catalogue. Names need not be
    // unique. The selection does not move.
    bool addEntry(std::string_view name, int bufferSystem);
    // Appends an entry as it is (the project loader's way in).
    void appendEntry(DCSProject entry);
    // Renames entry index (below 0: the selected one). False, changing nothing, for a missing
    // entry or an invalid name.
    bool renameEntry(int index, std::string_view name);
    // Removes the selected entry; the selection then stays at its index or, past the end, moves
    // to the last entry (-1 when none is left). False when nothing is selected.
    bool removeSelected();
    // True when there are at least two entries, one is selected and it is not already first
    // (up) or last (down).
    bool canMove(bool up) const;
    // Swaps the selected entry with its neighbour; the selection moves with it.
    bool moveSelected(bool up);

    // The selected index: 0 after reset and load, -1 when the last entry was removed.
    int selected() const { return selected_; }
    // Selects entry index; false, changing nothing, when there is no such entry.
    bool select(int index);

    // The first entry with exactly this name (letter case counts); none for the empty name.
    DCSProject* entryByName(std::string_view name);
    const DCSProject* entryByName(std::string_view name) const;
    // Entry index (below 0: the selected one); with activeOnly the index counts active entries
    // only. None when out of range.
    DCSProject* entryAt(int index, bool activeOnly = false);
    const DCSProject* entryAt(int index, bool activeOnly = false) const;
    int count(bool activeOnly = false) const;
    std::span<DCSProject> entries() { return entries_; }
    std::span<const DCSProject> entries() const { return entries_; }

    // True when the header, the names or any entry differ from what markSaved stored, or an
    // entry counted a change.
    bool isModified();
    // Stores the current state of the document and of every entry as saved.
    void markSaved();
    // 8 upper-case hexadecimal digits that change whenever anything a report shows changes:
    // name, description and the fingerprints of the active entries in order.
    UString fingerprint() const;
    // The main window's title: "QORVA Buffer", then two blanks and the file path when there is
    // one, then " *" while the project is modified.
    UString windowTitle();

    DProps& props() { return props_; }
    const DProps& props() const { return props_; }
    DParser& variables() { return variables_; }
    const DParser& variables() const { return variables_; }
    // The "globals" section of the translations: set the source once the translations are
    // loaded; the document and every entry get a copy now and at every reset.
    void setGlobals(const DProps& globals);
    const DProps& globals() const { return globals_; }

private:
    UString headerContent() const;
    UString namesContent() const;
    int resolve(int index) const;

    DProps props_;
    std::vector<DCSProject> entries_;
    int selected_ = 0;
    DParser variables_;
    DProps globalsSource_;
    DProps globals_;
    UString savedHeader_;
    UString savedNames_;
};

} // namespace qorva
