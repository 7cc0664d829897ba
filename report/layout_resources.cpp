#include "report/layout_resources.h"

namespace qorva {

UString layoutResourceText(std::string_view) {
    return {};
}

} // namespace qorva

namespace qorva {

std::vector<std::pair<UString, UString>> builtInLayoutFiles() {
    return {};
}

} // namespace qorva
