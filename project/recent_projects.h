#pragma once

// The recent-projects list: paths of project files, most recent first, kept as one text with
// the paths joined by "|" (the "history" value of the application's properties store).
//
// The store's lines end at a line break, are trimmed, and cut a value at its first "=", so in the
// text form each path has "%", "=", "|", control bytes and blanks at its ends written as "%" and
// two upper-case hexadecimal digits ("pH=7.4.buff" is "pH%3D7.4.buff"); any path round-trips.
// Reading decodes only those codes, so lists of older versions read as they were.

#include "core/ustring.h"

#include <string_view>
#include <vector>

namespace qorva {

class RecentProjects {
public:
    static constexpr int kMaxCount = 20;
    static constexpr char kSeparator = '|';

    // Puts path first: it is normalised (cut into folder and file name and joined again), taken
    // out from further down the list, inserted at the head, and the list is cut to kMaxCount.
    // False, changing nothing, for a blank path; true otherwise, also when it already was first.
    bool add(std::string_view path);

    // Takes path (normalised) out of the list; false when it was not in it.
    bool remove(std::string_view path);

    // Replaces the list by the paths of text (split at "|", then decoded); blank entries are
    // dropped, and with checkExists also entries that do not name an existing file. At most
    // kMaxCount are kept.
    void read(std::string_view text, bool checkExists = false);

    // The text form.
    UString text() const;

    const std::vector<UString>& paths() const { return paths_; }
    int count() const { return static_cast<int>(paths_.size()); }
    void clear() { paths_.clear(); }

    // The text form of the list another running copy saved (theirs) combined with this copy's
    // (mine): mine first, then the entries of theirs that mine lacks and that were not in base,
    // the list as this copy last read or saved it (an entry in base that mine lacks was taken
    // out here and stays out). At most kMaxCount entries.
    static UString merge(std::string_view mine, std::string_view base, std::string_view theirs);

    // The path as the list keeps it.
    static UString normalise(std::string_view path);

private:
    std::vector<UString> paths_;
};

} // namespace qorva
