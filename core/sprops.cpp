#include "core/sprops.h"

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
    const int written = std::snprintf(buffer, sizeof buffer, format, args...);
#pragma GCC diagnostic pop
    if (written < 0) {
        return {};
    }
    return UString(buffer);
}

} // namespace

PropEntry* SProps::entryAt(int i) {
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
        e->value = value;
        e->tag = tag;
        return true;
    }
    entries_.push_back(PropEntry{UString(key), UString(value), UString(tag)});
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
    entries_.erase(entries_.begin() + i);
    return true;
}

int SProps::findPrefixed(std::string_view prefix, int n) const {
    if (n < 0) {
        return -1;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (startsWithNoCase(entries_[i].key, prefix) && n-- == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SProps::copyFrom(const SProps& other, int first, int end) {
    if (&other == this) {
        return count();
    }
    if (other.count() == 0 || (end >= 0 && first >= end)) {
        return 0;
    }
    if (end < 0 || end > other.count()) {
        end = other.count();
    }
    for (int i = first; i < end; ++i) {
        const PropEntry* e = other.entryAt(i);
        if (!e || e->key.empty()) {
            break;
        }
        set(e->key, e->value, e->tag, true);
    }
    return count();
}

} // namespace qorva
