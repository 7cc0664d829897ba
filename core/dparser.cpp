/*
 * Expands "${name}" placeholders by recursing into each replacement text with a depth count and
 * one Budget shared by the whole expansion, and reads "${name:value}" attributes into a DProps.
 * Variables are read only through DProps calls, each of which runs under the list's own lock.
 */
#include "core/dparser.h"

#include "core/dauto_lock.h"

namespace qorva {

namespace {

constexpr std::string_view kOpen = "${";
constexpr char kClose = '}';

bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// One Budget lives through a whole expand() call, so its substitution count covers all nesting
// levels together.
struct DParser::Budget {
    int substitutions = 0;

    bool spent(const UString& out) const {
        return substitutions >= kMaxSubstitutions || out.size() >= kMaxResultSize;
    }
};

UString DParser::expand(std::string_view text) const {
    UString out;
    Budget budget;
    expandInto(out, text, 0, budget);
    return out;
}

void DParser::expandInto(UString& out, std::string_view text, int depth, Budget& budget) const {
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find(kOpen, pos);
        const std::size_t close =
            open == std::string_view::npos ? open : text.find(kClose, open + kOpen.size());
        // When there is no "${", or no "}" after it, the rest is copied as it stands and the scan
        // ends.
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            return;
        }
        out.append(text.substr(pos, open - pos));
        if (depth >= kMaxDepth || budget.spent(out)) {
            // Once the depth or the budget is used up, the placeholder is copied unexpanded with
            // its braces.
            out.append(text.substr(open, close + 1 - open));
        } else {
            ++budget.substitutions;
            // With a = "${b}x" and b = "y", the text "-${a}-" gives "-", then "${b}x" expanded one
            // level deeper to "yx", then "-", for "-yx-".
            const UString replacement =
                value(text.substr(open + kOpen.size(), close - open - kOpen.size()));
            expandInto(out, replacement, depth + 1, budget);
        }
        pos = close + 1;
    }
}

UString DParser::value(std::string_view name) const {
    return variables_.get(name, {});
}

bool DParser::lookup(std::string_view name, UString& out) const {
    // The hold covers find and get together, so the variable cannot vanish between them.
    DAutoLock hold(variables_.locker());
    if (variables_.find(name) < 0) {
        out.clear();
        return false;
    }
    out = variables_.get(name, {});
    return true;
}

UString expandWith(std::string_view text, const DProps& variables) {
    DParser parser;
    parser.variables().copyFrom(variables, 0, -1);
    return parser.expand(text);
}

int readAttributes(std::string_view text, DProps& list) {
    int stored = 0;
    // The next search starts one byte after the previous "${", not after its "}", so a "${" inside
    // an earlier placeholder is read as well.
    for (std::size_t open = text.find(kOpen); open != std::string_view::npos;
         open = text.find(kOpen, open + 1)) {
        const std::size_t close = text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) {
            break;
        }
        std::string_view inside = text.substr(open + kOpen.size(), close - open - kOpen.size());
        std::string_view name = inside;
        std::string_view value;
        if (const std::size_t colon = inside.find(':'); colon != std::string_view::npos) {
            name = inside.substr(0, colon);
            value = inside.substr(colon + 1);
            // For "${ w : 10 : px }" the name is "w" and the value is "10".
            value = value.substr(0, value.find(':'));
        }
        name = trimmed(name);
        if (!name.empty() && list.set(name, trimmed(value), {}, true)) {
            ++stored;
        }
    }
    return stored;
}

} // namespace qorva
