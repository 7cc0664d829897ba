#pragma once

// The style sheets and meta lines of HTML reports are the program's own files ("STYLE.TXT",
// "STYLE.MONO.TXT", "META.TXT"), read from the program itself and not from the installed
// copies, which the user may have changed.

#include "core/ustring.h"

#include <string_view>
#include <utility>
#include <vector>

namespace qorva {

// The layout files the program carries (name, text), in name order.
std::vector<std::pair<UString, UString>> builtInLayoutFiles();

// The text of the named file the program carries; empty when there is none.
UString layoutResourceText(std::string_view name);

} // namespace qorva
