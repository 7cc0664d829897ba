#pragma once

// The sectioned settings text: "[section]" headers, "key=value" lines and comments after ";".
// It carries the translation tables and the sections of project files. A DSettings is that text
// in memory: an ordered list of sections, each a DProps named after its header (the leading
// section without a header has the empty name).
//
// Reading rules, which stored files were written for:
// - lines end at CR or LF; every line is trimmed of bytes of value 32 or less at both ends;
// - the LAST ";" of a line starts its comment (the entry's tag), so a value may hold ";" only
//   when a later ";" follows on the same line; the FIRST "=" splits key from value;
// - a line without a key is a comment entry: key ";" (kCommentMarker), empty value, the comment
//   as its tag; only the first comment line of a section is kept;
// - within a section the first line with a given key (letter case ignored) wins;
// - nothing is unquoted or unescaped: "\r\n" written as two-character pairs stays as it is.
//
// Writing gives "key=value", followed by four blanks, "; " and the tag when there is one, and
// CR LF after every line. What reads back differs from what was held only as follows:
// - keys, values and tags come back trimmed (the reader trims every part);
// - the value of a comment entry is not written;
// - a section without entries leaves no section;
// - a text cannot break a line: every CR and LF inside a key, value, tag or section name is
//   written as a blank, so no entry ever spills onto extra lines (callers that hold multi-line
//   values escape them first);
// - a tag cannot hold ";" (its last one would end the value): each ";" of a tag is written as ",";
// - an entry whose key would not read back as a key of its own (blank, "=" inside, "[" in front,
//   or a lone ";" once trimmed) is left out;
// - a section name is read up to its first "]".
// A nameless section other than the first is written with the header "[]" (otherwise its
// entries would join the section before it), and a text whose first key begins with the UTF-8
// byte-order mark starts with a blank line so the mark stays part of the key.
// write() counts these changes (apart from trimming and comment values) so callers can tell.
// A key or value that holds ";" while the tag is empty is written with a lone ";" at the end of
// the line, which reads back as an empty comment, so the ";" inside stays part of the text.

#include "core/dprops.h"
#include "core/ustring.h"

#include <string_view>
#include <vector>

namespace qorva {

class DSettings {
public:
    static constexpr std::string_view kCommentMarker = ";";

    // The label is what the owner writes the text as ("ansi" for project files); it is only
    // informative and read() replaces it.
    explicit DSettings(std::string_view encodingLabel = {});
    DSettings(const DSettings&) = default;
    DSettings& operator=(const DSettings&) = default;
    virtual ~DSettings() = default;

    // Replaces all sections by those parsed from text. False only for an empty text (the
    // document is then empty). A text that starts with the UTF-8 byte-order mark (and has more
    // than those 3 bytes) sets the encoding to "utf-8"; any other text empties it.
    bool read(std::string_view text);

    // Reads the whole file and parses it. The path is cleared first and set only on success; a
    // missing, unreadable or empty file gives false and leaves the sections as they were.
    bool readFile(std::string_view path);

    // The text of all sections. altered (when given) gets the number of entries and section
    // names that were written changed or left out (see above).
    UString write(int* altered = nullptr) const;

    // Replaces the file at path with write(), all or nothing. No byte-order mark is written.
    bool writeFile(std::string_view path, int* altered = nullptr) const;

    // Copies the first section whose non-empty name equals name (letter case ignored) into out
    // (entries, name and encoding) and returns true; false leaves out unchanged. Sections with
    // an empty name cannot be fetched.
    bool getSection(std::string_view name, DProps& out) const;

    // When no section has that (non-empty) name, list is given the name and a copy of it is
    // appended; otherwise list is merged into the first such section, replacing its keys and
    // keeping the keys list lacks. Returns true.
    bool putSection(std::string_view name, DProps& list);

    void clear() { sections_.clear(); }

    const UString& path() const { return path_; }
    const UString& encoding() const { return encoding_; }
    int sectionCount() const { return static_cast<int>(sections_.size()); }
    // Section i, or null when i is out of range; valid until the next change of the document.
    const DProps* sectionAt(int i) const;

private:
    int findSection(std::string_view name) const;

    UString path_;
    UString encoding_;
    std::vector<DProps> sections_;
};

} // namespace qorva
