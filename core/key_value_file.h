#pragma once

// A string table that lives in a file of "name=value" lines: the properties store and the
// layout files. Changes are kept in memory and marked; writeFile saves them all or nothing.

#include "core/string_table.h"
#include "core/ustring.h"

#include <string_view>

namespace qorva {

class KeyValueFile {
public:
    // Results of writeFile.
    static constexpr int kWriteFailed = 0;
    static constexpr int kNothingToWrite = 1;
    static constexpr int kWritten = 2;

    // Remembers path. When it is an existing file, empties the table, reads the file into it and
    // clears the modified flag; otherwise leaves the table as it is. Returns the number of
    // entries read (0 for a missing, empty or unreadable file).
    int readFile(std::string_view path);

    // Saves the table to the remembered path when forced or modified: kWritten on success (the
    // modified flag is cleared), kNothingToWrite when there was no change, kWriteFailed when
    // there is no path or the file cannot be written (the old file stays as it was, the
    // modified flag stays set and lastError() tells which file).
    int writeFile(bool force = false);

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
    UString path_;
    StringTable table_;
    bool modified_ = false;
    UString lastError_;
};

} // namespace qorva
