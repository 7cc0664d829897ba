#pragma once

// An ordered list of name/value pairs with a comment marker and an optional parent table: the
// in-memory form of key-value files (layout files, the properties store) and of the attribute
// sets of report tables. Names are compared ignoring ASCII letter case; used by one thread at a
// time, so it has no lock.

#include "core/ustring.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qorva {

class StringTable {
public:
    struct Entry {
        UString name;
        UString value;
    };

    // An entry of this name is always appended, any number of times.
    static constexpr std::string_view kAlwaysAppended = ";";

    // Appends the entry when the name is absent (true); overwrites the value of the first entry
    // of that name when replace is set (true); otherwise changes nothing (false).
    bool add(std::string_view name, std::string_view value, bool replace = true);

    // Index of the first entry with that name, or -1.
    int find(std::string_view name) const;

    // The entry's value, or def when there is no such entry.
    UString value(std::string_view name, std::string_view def = {}) const;
    UString value(int index, std::string_view def = {}) const;

    // The value from this table, else from the nearest parent that has the name, else def.
    UString inheritedValue(std::string_view name, std::string_view def = {}) const;

    // The i-th name, empty when out of range.
    UString nameAt(int index) const;

    // name=value pairs joined with separator; with quoted, name="value".
    UString join(bool quoted = false, std::string_view separator = ", ") const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    const UString& commentMarker() const { return commentMarker_; }
    void setCommentMarker(std::string_view marker) { commentMarker_ = UString(marker); }

    // Not owned; it must outlive this table or be reset first.
    const StringTable* parent() const { return parent_; }
    void setParent(const StringTable* parent) { parent_ = parent; }

    // Empties the table and reads the key-value text format: one "name=value" or comment line
    // per line (see the .cpp). Returns the number of entries.
    std::size_t parse(std::string_view text);

    // The table in the key-value text format, every line ending in CR LF.
    UString toText() const;

private:
    bool isComment(const Entry& entry) const;

    std::vector<Entry> entries_;
    UString commentMarker_ = "#";
    const StringTable* parent_ = nullptr;
};

// Replaces every "${name}" in text by the value of name in table. An unknown name is removed
// with dropUnknown and kept otherwise. With useParent the result is expanded again against the
// parent, the grandparent and so on. A blank text gives the empty string. Values are expanded in
// turn, but a name is not expanded again inside its own value, and the work per call is bounded,
// so self-referring or exploding tables end.
UString expandTable(std::string_view text, const StringTable& table, bool useParent,
                    bool dropUnknown);

} // namespace qorva
