#pragma once

// The system's text type. Text is held as bytes (UTF-8 in this program; files from older
// versions are converted on load), so a plain std::string serves; the helpers below give the
// ASCII case-insensitive comparisons that keys and names use everywhere.

#include <algorithm>
#include <string>
#include <string_view>

using UString = std::string;

namespace qorva {

constexpr char asciiLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equality ignoring ASCII letter case (the stricmp rule of keys and names).
constexpr bool equalsNoCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// True when text begins with prefix, ignoring ASCII letter case.
constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace qorva
