#include "core/string_table.h"

#include "core/text.h"

#include <algorithm>

namespace qorva {

bool StringTable::add(std::string_view name, std::string_view value, bool replace) {
    if (name != kAlwaysAppended) {
        const int i = find(name);
        if (i >= 0) {
            if (!replace)
                return false;
            entries_[static_cast<std::size_t>(i)].value = UString(value);
            return true;
        }
    }
    entries_.push_back({UString(name), UString(value)});
    return true;
}

int StringTable::find(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (equalsNoCase(entries_[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

UString StringTable::value(std::string_view name, std::string_view def) const {
    return value(find(name), def);
}

UString StringTable::value(int index, std::string_view def) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return UString(def);
    return entries_[static_cast<std::size_t>(index)].value;
}

UString StringTable::inheritedValue(std::string_view name, std::string_view def) const {
    // A chain linked into a loop by mistake must not hang the lookup.
    std::vector<const StringTable*> seen;
    for (const StringTable* t = this; t != nullptr; t = t->parent_) {
        if (std::find(seen.begin(), seen.end(), t) != seen.end())
            break;
        seen.push_back(t);
        const int i = t->find(name);
        if (i >= 0)
            return t->entries_[static_cast<std::size_t>(i)].value;
    }
    return UString(def);
}

UString StringTable::nameAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return {};
    return entries_[static_cast<std::size_t>(index)].name;
}

UString StringTable::join(bool quoted, std::string_view separator) const {
    UString out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0)
            out += separator;
        out += entries_[i].name;
        out += quoted ? "=\"" : "=";
        out += entries_[i].value;
        if (quoted)
            out += '"';
    }
    return out;
}

bool StringTable::isComment(const Entry& entry) const {
    return !commentMarker_.empty() && equalsNoCase(entry.name, commentMarker_);
}

// Lines are cut at CR and LF and trimmed; blank lines vanish. A comment line keeps the text from
// after its marker and one more character (the blank the writer puts there); all comment lines
// share one entry, so the last one's text stays at the first one's place. Any other line is
// name "=" value, the value ending at a second "="; a later line of the same name wins.
std::size_t StringTable::parse(std::string_view text) {
    entries_.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const UString line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty())
            continue;
        const std::string_view view = line;
        if (!commentMarker_.empty() && view.starts_with(commentMarker_)) {
            const std::size_t skip = commentMarker_.size() + 1;
            add(commentMarker_, view.size() > skip ? trim(view.substr(skip)) : UString(), true);
            continue;
        }
        const auto eq = view.find('=');
        if (eq == std::string_view::npos) {
            add(trim(view), {}, true);
            continue;
        }
        const std::string_view rest = view.substr(eq + 1);
        add(trim(view.substr(0, eq)), trim(rest.substr(0, rest.find('='))), true);
    }
    return entries_.size();
}

UString StringTable::toText() const {
    UString out;
    for (const Entry& entry : entries_) {
        out += entry.name;
        out += isComment(entry) ? " " : "=";
        out += entry.value;
        out += "\r\n";
    }
    return out;
}

namespace {

// Bounds on one expandTable call: tables come from layout files, and a few lines that refer to
// each other twice over would otherwise grow the text without end.
constexpr int kMaxReplacements = 4096;
constexpr std::size_t kMaxGrowth = std::size_t{1} << 20;

struct Expansion {
    UString name;    // the name whose value was inserted
    std::size_t end; // where that value ends in the text
};

// One pass over text with one table. Returns false when a bound was hit and expansion must stop.
bool expandPass(UString& text, const StringTable& table, bool dropUnknown, int& budget,
                std::size_t maxSize) {
    // The values being expanded around the search position, outermost first.
    std::vector<Expansion> active;
    const auto shift = [&active](std::size_t at, std::size_t removed, std::size_t inserted) {
        for (Expansion& e : active) {
            // An inserted value may end inside the placeholder being replaced; it then ends
            // with the replacement.
            e.end = e.end >= at + removed ? e.end - removed + inserted : at + inserted;
        }
    };
    std::size_t pos = 0;
    for (;;) {
        const auto open = text.find("${", pos);
        if (open == UString::npos)
            return true;
        const auto close = text.find('}', open + 2);
        if (close == UString::npos)
            return true;
        while (!active.empty() && active.back().end <= open)
            active.pop_back();
        const std::string_view name = std::string_view(text).substr(open + 2, close - open - 2);
        const bool recursive = std::any_of(active.begin(), active.end(), [&](const Expansion& e) {
            return equalsNoCase(e.name, name);
        });
        const int index = recursive ? -1 : table.find(name);
        const std::size_t length = close + 1 - open;
        if (index < 0) {
            if (dropUnknown && !recursive) {
                text.erase(open, length);
                shift(open, length, 0);
                pos = open;
            } else {
                pos = close;
            }
            continue;
        }
        const UString value = table.value(index);
        if (budget <= 0 || text.size() - length + value.size() > maxSize)
            return false;
        --budget;
        UString expanded(name);
        text.replace(open, length, value);
        shift(open, length, value.size());
        active.push_back({std::move(expanded), open + value.size()});
        pos = open;
    }
}

} // namespace

UString expandTable(std::string_view text, const StringTable& table, bool useParent,
                    bool dropUnknown) {
    UString out(text);
    int budget = kMaxReplacements;
    const std::size_t maxSize = text.size() + kMaxGrowth;
    std::vector<const StringTable*> seen;
    for (const StringTable* t = &table; t != nullptr; t = useParent ? t->parent() : nullptr) {
        if (trim(out).empty())
            return {};
        if (std::find(seen.begin(), seen.end(), t) != seen.end())
            break;
        seen.push_back(t);
        if (!expandPass(out, *t, dropUnknown, budget, maxSize))
            break;
    }
    return out;
}

} // namespace qorva
