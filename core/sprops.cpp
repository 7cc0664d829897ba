/*
 * Keeps properties as key, value and tag entries in a vector in insertion order, with keys unique
 * under ASCII case folding. find scans the vector for short lists and, above kIndexThreshold
 * entries, uses a case-insensitive map from key to position that is built on first need; set,
 * removeAt, removePrefixed and clear keep that map in step by adding to it, shifting it or
 * dropping it. The typed setters turn numbers and pointers into text with snprintf and store them
 * through set.
 */
#include "core/sprops.h"

#include <algorithm>
#include <cstdio>

namespace qorva {

namespace {

// Number formats print into a buffer of this size; longer results are cut.
constexpr std::size_t kNumberBufferSize = 256;

template <typename... Args>
UString formatNumber(const char* format, Args... args) {
    char buffer[kNumberBufferSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is a run-time argument (setReal takes the caller's), hence the silenced warning;
    // a result over 255 characters is cut, and a negative return gives an empty value.
    const int written = std::snprintf(buffer, sizeof buffer, format, args...);
#pragma GCC diagnostic pop
    if (written < 0) {
        return {};
    }
    return UString(buffer);
}

} // namespace

// Folding both sides makes "Key" and "KEY" one map key, as they are one key in the linear search.
bool SProps::KeyIndex::LessNoCase::operator()(std::string_view a,
                                              std::string_view b) const noexcept {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return asciiLower(x) < asciiLower(y);
    });
}

// A dropped index is rebuilt by the next find on a list above the threshold.
void SProps::KeyIndex::drop() noexcept {
    positions_.clear();
    valid_ = false;
}

void SProps::KeyIndex::rebuild(const std::vector<PropEntry>& entries) {
    positions_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Keys are unique, so no position is overwritten; emplace keeps the first anyway, as
        // the linear search would.
        positions_.emplace(entries[i].key, static_cast<int>(i));
    }
    valid_ = true;
}

int SProps::KeyIndex::find(std::string_view key) const {
    const auto it = positions_.find(key);
    return it == positions_.end() ? -1 : it->second;
}

void SProps::KeyIndex::appended(const UString& key, int i) {
    // An invalid index is left alone; its rebuild will include the new entry.
    if (valid_) {
        positions_.emplace(key, i);
    }
}

void SProps::KeyIndex::removed(std::string_view key, int i) {
    if (!valid_) {
        return;
    }
    // Shifting the later positions costs no more than the erase in the entries it follows, and
    // unlike a rebuild it allocates nothing.
    if (const auto it = positions_.find(key); it != positions_.end()) {
        positions_.erase(it);
    }
    // With positions a:0, b:1, c:2, removing b at 1 leaves a:0, c:1.
    for (auto& [k, position] : positions_) {
        if (position > i) {
            --position;
        }
    }
}

PropEntry* SProps::entryAt(int i) {
    // Out-of-range positions, including -1 from a failed find, give null, which is how get and
    // getTag fall back to def.
    return i >= 0 && i < count() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

const PropEntry* SProps::entryAt(int i) const {
    return i >= 0 && i < count() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

UString SProps::get(std::string_view key, std::string_view def) const {
    const PropEntry* e = entryAt(find(key));
    return e ? e->value : UString(def);
}

UString SProps::getTag(std::string_view key, std::string_view def) const {
    const PropEntry* e = entryAt(find(key));
    return e ? e->tag : UString(def);
}

int SProps::find(std::string_view key) const {
    if (key.empty()) {
        return -1;
    }
    // Small lists are scanned directly; the index is used only past kIndexThreshold entries.
    if (count() > kIndexThreshold) {
        if (!index_.valid()) {
            index_.rebuild(entries_);
        }
        return index_.find(key);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (equalsNoCase(entries_[i].key, key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SProps::set(std::string_view key, std::string_view value, std::string_view tag, bool replace) {
    if (key.empty()) {
        return false;
    }
    if (PropEntry* e = entryAt(find(key))) {
        if (!replace) {
            return false;
        }
        // Replacing keeps the entry's position and its first key spelling: after "Name" is set,
        // setting "NAME" changes the value but the key stays "Name", so the index needs no update.
        e->value = value;
        e->tag = tag;
        return true;
    }
    entries_.push_back(PropEntry{UString(key), UString(value), UString(tag)});
    index_.appended(entries_.back().key, count() - 1);
    return true;
}

SProps& SProps::put(std::string_view key, std::string_view value, std::string_view tag,
                    bool replace) {
    set(key, value, tag, replace);
    return *this;
}

bool SProps::setJoined(std::string_view prefix, std::string_view name, std::string_view value,
                       std::string_view tag, bool replace) {
    UString key(prefix);
    key += name;
    return set(key, value, tag, replace);
}

bool SProps::setReal(std::string_view key, double x, const char* format, std::string_view tag,
                     bool replace) {
    return set(key, formatNumber(format ? format : kDefaultRealFormat, x), tag, replace);
}

bool SProps::setInt(std::string_view key, long n, std::string_view tag, bool replace) {
    return set(key, formatNumber("%ld", n), tag, replace);
}

bool SProps::setInt64(std::string_view key, std::int64_t n, std::string_view tag, bool replace) {
    // The cast matches %lld whatever type std::int64_t is on the platform.
    return set(key, formatNumber("%lld", static_cast<long long>(n)), tag, replace);
}

bool SProps::setPointer(std::string_view key, const void* p, std::string_view tag, bool replace) {
    return set(key, formatNumber("%p", p), tag, replace);
}

const UString* SProps::keyAt(int i) const {
    const PropEntry* e = entryAt(i);
    return e ? &e->key : nullptr;
}

const UString* SProps::valueAt(int i) const {
    const PropEntry* e = entryAt(i);
    return e ? &e->value : nullptr;
}

const UString* SProps::tagAt(int i) const {
    const PropEntry* e = entryAt(i);
    return e ? &e->tag : nullptr;
}

bool SProps::setValueAt(int i, std::string_view value) {
    PropEntry* e = entryAt(i);
    if (!e) {
        return false;
    }
    e->value = value;
    return true;
}

bool SProps::setTagAt(int i, std::string_view tag) {
    PropEntry* e = entryAt(i);
    if (!e) {
        return false;
    }
    e->tag = tag;
    return true;
}

bool SProps::removeAt(int i) {
    if (!entryAt(i)) {
        return false;
    }
    // The index is told before the erase, while the key is still readable.
    index_.removed(entries_[static_cast<std::size_t>(i)].key, i);
    entries_.erase(entries_.begin() + i);
    return true;
}

int SProps::removePrefixed(std::string_view prefix) {
    const auto removed = std::erase_if(
        entries_, [prefix](const PropEntry& e) { return startsWithNoCase(e.key, prefix); });
    if (removed > 0) {
        // Many positions may shift at once, so the index is dropped rather than patched.
        index_.drop();
    }
    return static_cast<int>(removed);
}

void SProps::clear() {
    entries_.clear();
    index_.drop();
}

int SProps::findPrefixed(std::string_view prefix, int n) const {
    if (n < 0) {
        return -1;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // n counts down only on matching keys, because && skips the decrement otherwise: n = 1
        // returns the second match.
        if (startsWithNoCase(entries_[i].key, prefix) && n-- == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SProps::copyFrom(const SProps& other, int first, int end) {
    // Copying a list into itself changes nothing.
    if (&other == this) {
        return count();
    }
    if (other.count() == 0 || (end >= 0 && first >= end)) {
        return 0;
    }
    // A negative end, or one past the other list, means up to its last entry; the range runs from
    // first up to end, end excluded.
    if (end < 0 || end > other.count()) {
        end = other.count();
    }
    for (int i = first; i < end; ++i) {
        const PropEntry* e = other.entryAt(i);
        // A negative first gives no entry and stops the copy at once.
        if (!e || e->key.empty()) {
            break;
        }
        set(e->key, e->value, e->tag, true);
    }
    // The result is this list's size afterwards, not the number copied.
    return count();
}

} // namespace qorva
