#pragma once

#include "core/ustring.h"

#include <string>
#include <string_view>

namespace qorva {

// Appends a field as its length, ":" and itself, so that no two different field lists give the
// same text. Change detection and fingerprints compare such texts.
inline void appendField(UString& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

} // namespace qorva
