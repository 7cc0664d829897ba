#pragma once

// Command-line options for qorva-cli commands. Every option is "--name value" or "--name=value";
// other words are positional arguments ("--" ends the options). Failures leave a message in
// error() for the caller to print with its usage text.

#include "core/ustring.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qorva {

struct OptionSpec {
    std::string_view name; // without the leading "--"
    bool required;
};

class ArgParser {
public:
    explicit ArgParser(std::span<const OptionSpec> specs)
        : specs_(specs) {}

    // Reads args (the words after the command name). False on an unknown, repeated or
    // valueless option, or a missing required one. "--help" or "-h"
    // in place of an option sets helpRequested() and succeeds without reading further.
    bool parse(std::span<const std::string_view> args);

    bool helpRequested() const { return help_; }
    const std::vector<std::string_view>& positionals() const { return positionals_; }
    std::optional<std::string_view> value(std::string_view name) const;

    // The option's value as a finite decimal number (C syntax, nothing trailing); nullopt with
    // an error when it is absent or malformed.
    std::optional<double> number(std::string_view name);
    // The option's value as a whole number that fits an int.
    std::optional<int> integer(std::string_view name);

    const UString& error() const { return error_; }

private:
    const OptionSpec* find(std::string_view name) const;
    bool fail(UString message);
    // The option's value; fails with the missing-option message when it was not given.
    std::optional<std::string_view> requiredValue(std::string_view name);

    std::span<const OptionSpec> specs_;
    std::vector<std::pair<std::string_view, std::string_view>> values_;
    std::vector<std::string_view> positionals_;
    bool help_ = false;
    UString error_;
};

} // namespace qorva
