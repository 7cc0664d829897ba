/*
 * Parses command words against a span of option specs. parse() sorts the words into name/value
 * pairs and positionals, and value(), number() and integer() then read the stored texts. Every
 * failure leaves its message in error_. The stored pairs and positionals are views into the
 * caller's words, so those words must outlive the reads.
 */
#include "cli/arg_parser.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace qorva {

namespace {

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

UString quoted(std::string_view text) {
    UString q("'");
    q += text;
    q += "'";
    return q;
}

// Runs a strto* conversion over the whole text. strto* would skip leading blanks and stop
// before trailing garbage; neither is a number we take, nor is an overflow.
template <typename T, typename Convert>
std::optional<T> convertWhole(std::string_view text, Convert convert) {
    // The copy gives strto* a terminated string, which a string_view need not be.
    const UString copy(text);
    if (copy.empty() || copy[0] == ' ' || copy[0] == '\t') {
        return std::nullopt;
    }
    char* end = nullptr;
    // errno is cleared so that only this conversion's overflow counts. "1e999" sets ERANGE and is
    // refused; "12abc" stops before 'a' and fails the end check.
    errno = 0;
    const T x = convert(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno != 0) {
        return std::nullopt;
    }
    return x;
}

} // namespace

const OptionSpec* ArgParser::find(std::string_view name) const {
    for (const OptionSpec& spec : specs_) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

bool ArgParser::fail(UString message) {
    error_ = std::move(message);
    return false;
}

bool ArgParser::parse(std::span<const std::string_view> args) {
    // Clearing every result lets the same parser parse again without keeping old values.
    values_.clear();
    positionals_.clear();
    help_ = false;
    error_.clear();

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // A lone "-" or any word not starting with '-' is positional, as is every word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            positionals_.push_back(word);
            continue;
        }
        // Help returns at once, so required options and later words go unchecked.
        if (isHelp(word)) {
            help_ = true;
            return true;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word.substr(0, 2) != "--") {
            return fail("unknown option " + quoted(word));
        }
        std::string_view name = word.substr(2);
        std::optional<std::string_view> given;
        // "--ph=7.4" gives name "ph" and value "7.4"; "--ph=" gives an empty value, which number()
        // later refuses.
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            given = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (!find(name)) {
            return fail("unknown option " + quoted("--" + UString(name)));
        }
        // A second occurrence is refused rather than overriding the first, whichever form either
        // one uses.
        if (value(name)) {
            return fail("option --" + UString(name) + " is given twice");
        }
        if (!given) {
            // The next word is the value even when it starts with '-' (a negative number).
            if (i + 1 >= args.size()) {
                return fail("option --" + UString(name) + " needs a value");
            }
            given = args[++i];
        }
        values_.emplace_back(name, *given);
    }

    // Required options are checked only after all words are read, so options may come in any
    // order.
    for (const OptionSpec& spec : specs_) {
        if (spec.required && !value(spec.name)) {
            return fail("missing option --" + UString(spec.name));
        }
    }
    return true;
}

std::optional<std::string_view> ArgParser::value(std::string_view name) const {
    for (const auto& [key, text] : values_) {
        if (key == name) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<double> ArgParser::number(std::string_view name) {
    const std::optional<std::string_view> text = requiredValue(name);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> x =
        convertWhole<double>(*text, [](const char* s, char** end) { return std::strtod(s, end); });
    // strtod accepts "inf" and "nan"; the finiteness test refuses them.
    if (x && std::isfinite(*x)) {
        return x;
    }
    fail("option --" + UString(name) + " needs a number, got " + quoted(*text));
    return std::nullopt;
}

std::optional<int> ArgParser::integer(std::string_view name) {
    const std::optional<std::string_view> text = requiredValue(name);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<long> x = convertWhole<long>(
        *text, [](const char* s, char** end) { return std::strtol(s, end, 10); });
    // long may be wider than int, so "3000000000" can convert and still fail this range test.
    if (x && *x >= INT_MIN && *x <= INT_MAX) {
        return static_cast<int>(*x);
    }
    fail("option --" + UString(name) + " needs a whole number, got " + quoted(*text));
    return std::nullopt;
}

std::optional<std::string_view> ArgParser::requiredValue(std::string_view name) {
    const std::optional<std::string_view> text = value(name);
    if (!text) {
        fail("missing option --" + UString(name));
    }
    return text;
}

} // namespace qorva
