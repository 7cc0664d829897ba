#pragma once

#include "core/dprops.h"

#include <string>
#include <utility>
#include <vector>

namespace qorva::test {

// Property lists written as tables of (key, value) pairs, and read back the same way, so that
// cases can state a whole list in one line.
using Pairs = std::vector<std::pair<std::string, std::string>>;

inline DProps listOf(const Pairs& pairs) {
    DProps list;
    for (const auto& [key, value] : pairs) {
        list.set(key, value);
    }
    return list;
}

} // namespace qorva::test
