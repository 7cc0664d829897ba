#pragma once

#include <string_view>

namespace qorva {

// The program's own version, "1.1.1.20": major, minor, patch and build.
std::string_view programVersion() noexcept;

} // namespace qorva
