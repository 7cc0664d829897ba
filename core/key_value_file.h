#pragma once

// A string table that lives in a file of "name=value" lines: the properties store and the
// layout files. Changes are kept in memory and marked; writeFile saves them all or nothing.
//
// A file that several running copies of the program save (the properties store) is shared with
// shareFile(): a save then reads the file again under a lock and keeps what another copy saved
// for every key this one did not change, so the last copy to exit does not throw away the
// others' settings.

#include "core/string_table.h"
#include "core/ustring.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace qorva {

class KeyValueFile {
public:
    // Results of writeFile.
    static constexpr int kWriteFailed = 0;
    static constexpr int kNothingToWrite = 1;
    static constexpr int kWritten = 2;

    // Combines the value of a key this copy changed with the file's: mine is this copy's value,
    // base the file's value when this copy last read or wrote it, theirs the file's value now.
    using Merge = std::function<UString(std::string_view mine, std::string_view base,
                                        std::string_view theirs)>;
    using Merges = std::vector<std::pair<UString, Merge>>;

    // Remembers path. When it is an existing file, empties the table, reads the file into it and
    // clears the modified flag; otherwise leaves the table as it is. Returns the number of
    // entries read (0 for a missing, empty or unreadable file).
    int readFile(std::string_view path);

    // Saves the table to the remembered path when forced or modified: kWritten on success (the
    // modified flag is cleared), kNothingToWrite when there was no change, kWriteFailed when
    // there is no path or the file cannot be written (the old file stays as it was, the
    // modified flag stays set and lastError() tells which file).
    int writeFile(bool force = false);

    // Makes writeFile share the file with other running copies: under an advisory lock on the
    // file "<path>.lock" it reads the file again; a key this copy did not change since it last
    // read or wrote the file takes the file's value (here too), a changed key is written with
    // this copy's value, or with its merge when merges has one for it. A merged key keeps this
    // copy's value in the table, so that the next merge still knows what this copy removed.
    void shareFile(Merges merges = {});

    // Sets name to value when its current value (empty when absent) differs, marking the file
    // modified; with saveNow the change is then written (without force).
    void set(std::string_view name, std::string_view value, bool saveNow = false);

    UString value(std::string_view name, std::string_view def = {}) const {
        return table_.value(name, def);
    }

    StringTable& table() { return table_; }
    const StringTable& table() const { return table_; }
    const UString& path() const { return path_; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    const UString& lastError() const { return lastError_; }

private:
    bool changedHere(std::string_view name) const;
    const Merge* mergeFor(std::string_view name) const;
    // The table to write: this copy's changes over what the file holds now.
    StringTable combineWithFile();
    void rememberBase();

    UString path_;
    StringTable table_;
    bool modified_ = false;
    UString lastError_;
    bool shared_ = false;
    Merges merges_;
    std::vector<UString> changed_; // names set since the file was last read or written
    StringTable base_;             // the merged keys' values at that time
};

} // namespace qorva
