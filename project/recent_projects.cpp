/*
 * Keeps the list of recent project paths, most recent first, and turns it into and out of the
 * single-line text the settings store holds. encode and decode are the two halves of a percent
 * coding: encode writes the separator, "%", "=", control bytes and blanks at a path's ends as "%"
 * plus two hex digits, and decode turns back only those codes. read splits the text at the
 * separator and decodes each entry, text encodes each entry and joins them, and merge reads three
 * such texts to combine two lists. add and remove normalise a path before comparing it, so one
 * file under two spellings is kept once.
 */
#include "project/recent_projects.h"

#include "core/paths.h"
#include "core/text.h"

#include <algorithm>

namespace qorva {

namespace {

// Indexed by a nibble: b >> 4 picks the high digit and b & 0x0F the low one, so "|" (0x7C) becomes
// "%7C".
constexpr char kHex[] = "0123456789ABCDEF";

// The bytes a path has to have coded in the text form.
bool needsCode(unsigned char b) {
    return b < 0x20 || b == 0x7F || b == '%' || b == '=' || b == RecentProjects::kSeparator;
}

int hexDigit(char c) {
    // Only upper-case hex digits count, so "%3d" is not a code and stays as written.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

UString encode(std::string_view path) {
    // Blanks at the ends of a path would be trimmed off with the line.
    std::size_t first = 0;
    // Example "  a b ": first is 2 and last is 5, so the blanks at 0, 1 and 5 are coded and the
    // inner one is kept, giving "%20%20a b%20".
    while (first < path.size() && path[first] == ' ')
        ++first;
    std::size_t last = path.size();
    while (last > first && path[last - 1] == ' ')
        --last;
    UString out;
    out.reserve(path.size() + 8);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (needsCode(b) || (b == ' ' && (i < first || i >= last))) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += path[i];
        }
    }
    return out;
}

UString decode(std::string_view text) {
    UString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            const auto b =
                static_cast<unsigned char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Only bytes that encode itself codes are turned back, so a literal "%41" in a path
            // stays as "%41".
            if (needsCode(b) || b == ' ') {
                out += static_cast<char>(b);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

UString RecentProjects::normalise(std::string_view path) {
    const PathParts parts = splitPath(path);
    return joinPath(parts.folder, parts.name + parts.extension);
}

bool RecentProjects::add(std::string_view path) {
    // A blank path changes nothing, so the head entry stays as it was.
    if (trim(path).empty()) {
        return false;
    }
    const UString normal = normalise(path);
    // Returning early keeps an add of the current head from rebuilding the list.
    if (!paths_.empty() && paths_.front() == normal) {
        return true;
    }
    // Removing every equal entry before the insert means a path is never listed twice.
    std::erase(paths_, normal);
    paths_.insert(paths_.begin(), normal);
    if (paths_.size() > static_cast<std::size_t>(kMaxCount)) {
        paths_.resize(kMaxCount);
    }
    return true;
}

bool RecentProjects::remove(std::string_view path) {
    const UString normal = normalise(path);
    // The raw text is tried only when the normalised form matched nothing, so entries that read
    // stored without normalising can still be removed.
    return std::erase(paths_, normal) > 0 || std::erase(paths_, UString(path)) > 0;
}

void RecentProjects::read(std::string_view text, bool checkExists) {
    paths_.clear();
    for (const UString& coded : split(text, std::string_view(&kSeparator, 1))) {
        UString entry = decode(coded);
        if (trim(entry).empty() || (checkExists && pathKind(entry) != PathKind::File)) {
            continue;
        }
        paths_.push_back(std::move(entry));
        // Once kMaxCount entries are kept, the rest of the text is not decoded or checked.
        if (paths_.size() == static_cast<std::size_t>(kMaxCount)) {
            break;
        }
    }
}

UString RecentProjects::merge(std::string_view mine, std::string_view base,
                              std::string_view theirs) {
    RecentProjects merged;
    merged.read(mine);
    RecentProjects known;
    known.read(base);
    RecentProjects other;
    other.read(theirs);
    const auto contains = [](const std::vector<UString>& list, const UString& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    // Example: mine [A,B], base [A,B,C], theirs [D,C,A] gives [A,B,D]. A is already in mine, and C
    // is skipped because it was in base but is no longer in mine.
    for (const UString& path : other.paths_) {
        if (merged.paths_.size() >= static_cast<std::size_t>(kMaxCount))
            break;
        if (!contains(merged.paths_, path) && !contains(known.paths_, path))
            merged.paths_.push_back(path);
    }
    return merged.text();
}

UString RecentProjects::text() const {
    std::vector<UString> coded;
    coded.reserve(paths_.size());
    for (const UString& path : paths_) {
        coded.push_back(encode(path));
    }
    return join(coded, std::string_view(&kSeparator, 1));
}

} // namespace qorva
