/*
 * Hands out the version text defined in the build header.
 */
#include "core/version.h"

#include "core/build_version.h"

namespace qorva {

std::string_view programVersion() noexcept {
    return kVersionText;
}

} // namespace qorva
