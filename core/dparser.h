#pragma once

// Placeholders "${name}" in texts: DParser replaces them by variables of its own list;
// readAttributes reads "${name:value}" attributes out of a text.

#include "core/dprops.h"
#include "core/ustring.h"

#include <string_view>

namespace qorva {

class DParser {
public:
    // Every placeholder becomes the value of its variable (the empty text for an undefined
    // name); placeholders inside a value are expanded in turn. A "${" without a later "}" ends
    // the scan and the rest of the text stays as it is.
    //
    // Values that refer to themselves, directly or through other variables, still end: below
    // kMaxDepth nested values, and until kMaxSubstitutions placeholders were replaced or the
    // result holds kMaxResultSize bytes, placeholders are replaced; beyond that they stay in the
    // text unexpanded.
    UString expand(std::string_view text) const;

    // The variable's value, or the empty text when it is absent.
    UString value(std::string_view name) const;
    // True and out = the value when the variable exists; false and out empty otherwise.
    bool lookup(std::string_view name, UString& out) const;

    DProps& variables() { return variables_; }
    const DProps& variables() const { return variables_; }

    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxSubstitutions = 100000;
    static constexpr std::size_t kMaxResultSize = std::size_t{1} << 20;

private:
    struct Budget;
    void expandInto(UString& out, std::string_view text, int depth, Budget& budget) const;

    DProps variables_;
};

// Expands text with a temporary parser whose variables are a copy of variables.
UString expandWith(std::string_view text, const DProps& variables);

// Stores each "${name:value}" of text in list as name = value (both trimmed of blanks and
// control characters; the value ends at a second colon; replace allowed) and returns how many
// were stored. Placeholders with an empty name are skipped.
int readAttributes(std::string_view text, DProps& list);

} // namespace qorva
