#pragma once

// One buffer of a project: the user's own data about it (name, description, notes, whether it
// goes into the report) in a property list, and the buffer record (Buffer) with the chemistry.
// The record's values are mirrored into the property list under the prefix "buffer." so that
// reports read everything from one list.
//
// Entry keys: "name", "active" ("1" when the buffer goes into reports), "comment" and
// "comment.active", "notes" and "notes.active", then the "buffer." copy of the record. Keys the
// program does not know stay in the list and are saved again.
//
// Change detection compares the entry's content with the content stored by markSaved(): a
// rename and a rename back leave the entry unchanged. The stored form is the content itself,
// not only its CRC-32, so no edit can go unnoticed by an unlucky checksum match.

#include "chem/buffer.h"
#include "core/dparser.h"
#include "core/dprops.h"
#include "core/ustring.h"

#include <cstdint>
#include <string_view>

namespace qorva {

class DCSProject {
public:
    static constexpr std::string_view kBufferPrefix = "buffer.";

    DCSProject();
    DCSProject(const DCSProject&) = default;
    DCSProject& operator=(const DCSProject&) = default;
    DCSProject(DCSProject&&) = default;
    DCSProject& operator=(DCSProject&&) = default;
    virtual ~DCSProject() = default;

    // Empties the list and gives it an empty name, description and notes, both print flags "0"
    // and no "active"; stores the content as saved. The record and the globals stay.
    void resetEntry();

    // A new entry: resetEntry, then the name, "active" = "1", and the record set to the buffer
    // system bufferSystem with its recipe calculated. False, with the entry as it was, when the
    // name is not a valid buffer name or the system is not in the catalogue.
    bool initEntry(std::string_view name, int bufferSystem);

    // Copies the list into target (replace allowed) and, when the entry has a name and the
    // record has values, the record's values with every key prefixed "buffer.". Returns the
    // number of entries of target.
    int synchronise(DProps& target) const;
    // Refreshes the entry's own "buffer." copy of the record.
    int synchronise();

    // A buffer name is stored trimmed (no blanks or control bytes at its ends). It must not be
    // empty and must not hold a line break, "<!--" or "-->": the name is written on a settings
    // line and inside the block markers of the project file, where any of these would cut it.
    static bool isValidName(std::string_view name);
    // Sets the trimmed name; false, changing nothing, when it is not a valid name.
    bool setName(std::string_view name);
    UString name() const;
    bool isActive() const;
    void setActive(bool active);

    // 8 upper-case hexadecimal digits that change whenever anything a report shows of this
    // buffer changes: the values of the synchronised list and the change counter.
    UString fingerprint() const;

    // True when the content differs from the one stored by markSaved (or resetEntry), or when
    // the change counter is not zero. Refreshes the "buffer." copy first.
    bool isChanged();
    // Refreshes the "buffer." copy, stores the content as saved and clears the change counter.
    void markSaved();
    // Counts a change the content does not show (the entry then reads as changed until it is
    // marked saved).
    void noteChange();
    std::uint32_t changeCounter() const { return counter_; }

    DProps& props() { return props_; }
    const DProps& props() const { return props_; }
    Buffer& record() { return record_; }
    const Buffer& record() const { return record_; }
    DParser& variables() { return variables_; }
    const DParser& variables() const { return variables_; }
    const DProps& globals() const { return globals_; }
    void setGlobals(const DProps& globals) { globals_ = globals; }

private:
    UString content();

    DProps props_;
    Buffer record_;
    DParser variables_;
    DProps globals_;
    UString saved_;
    std::uint32_t counter_ = 0;
};

} // namespace qorva
