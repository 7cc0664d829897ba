/*
 * Implements DProps by wrapping each SProps call in a DAutoLock on the list's own lock. Operations
 * that read a second list first take its snapshot(), or in assign a copy under its lock in an
 * inner scope, release that lock and only then lock this list. getInherited walks the parent chain
 * one list at a time, and renamePrefix rebuilds the whole list in two passes.
 */
#include "core/dprops.h"

#include "core/dauto_lock.h"

namespace qorva {

namespace {

// Parent chains are one or two lists long; the bound only stops a cycle of parents.
constexpr int kMaxParentHops = 64;

} // namespace

// The parent stays null because assign never touches parent_.
DProps::DProps(const DProps& other) {
    assign(other);
}

DProps& DProps::assign(const DProps& other) {
    if (&other == this) {
        return *this;
    }
    // These are filled under other's lock in the inner block, whose end releases it before this
    // list's lock is taken.
    SProps entries;
    UString name;
    UString encoding;
    {
        DAutoLock hold(other.lock_);
        entries = other.list_;
        name = other.name_;
        encoding = other.encoding_;
    }
    DAutoLock hold(lock_);
    list_ = std::move(entries);
    name_ = std::move(name);
    encoding_ = std::move(encoding);
    return *this;
}

UString DProps::get(std::string_view key, std::string_view def) const {
    DAutoLock hold(lock_);
    return list_.get(key, def);
}

UString DProps::getTag(std::string_view key, std::string_view def) const {
    DAutoLock hold(lock_);
    return list_.getTag(key, def);
}

UString DProps::getInherited(std::string_view key, std::string_view def) const {
    const DProps* list = this;
    // Each list is locked only while it is searched. When A's parent is B and B's parent is A, a
    // missing key ends after 64 hops with def.
    for (int hop = 0; list != nullptr && hop < kMaxParentHops; ++hop) {
        DAutoLock hold(list->lock_);
        const int i = list->list_.find(key);
        if (i >= 0) {
            // The copy is made while the hold still exists; the pointer alone would stay valid
            // only until the next change.
            return *list->list_.valueAt(i);
        }
        list = list->parent_;
    }
    return UString(def);
}

int DProps::find(std::string_view key) const {
    DAutoLock hold(lock_);
    return list_.find(key);
}

int DProps::findPrefixed(std::string_view prefix, int n) const {
    DAutoLock hold(lock_);
    return list_.findPrefixed(prefix, n);
}

int DProps::count() const {
    DAutoLock hold(lock_);
    return list_.count();
}

// The hold ends on return, so a change by another thread can invalidate the pointer unless the
// caller holds locker().
const UString* DProps::keyAt(int i) const {
    DAutoLock hold(lock_);
    return list_.keyAt(i);
}

const UString* DProps::valueAt(int i) const {
    DAutoLock hold(lock_);
    return list_.valueAt(i);
}

const UString* DProps::tagAt(int i) const {
    DAutoLock hold(lock_);
    return list_.tagAt(i);
}

bool DProps::equals(const DProps& other) const {
    if (&other == this) {
        return true;
    }
    const SProps theirs = other.snapshot();
    DAutoLock hold(lock_);
    if (list_.count() != theirs.count()) {
        return false;
    }
    // With equal counts and unique keys, finding every own key in theirs means both lists hold the
    // same keys, so {a=1} and {a=1 with a tag} are equal.
    for (const PropEntry& e : list_.entries()) {
        const int i = theirs.find(e.key);
        if (i < 0 || *theirs.valueAt(i) != e.value) {
            return false;
        }
    }
    return true;
}

SProps DProps::snapshot() const {
    DAutoLock hold(lock_);
    return list_;
}

bool DProps::set(std::string_view key, std::string_view value, std::string_view tag, bool replace) {
    DAutoLock hold(lock_);
    return list_.set(key, value, tag, replace);
}

DProps& DProps::put(std::string_view key, std::string_view value, std::string_view tag,
                    bool replace) {
    set(key, value, tag, replace);
    // The result of set is dropped so that calls can be chained.
    return *this;
}

bool DProps::setJoined(std::string_view prefix, std::string_view name, std::string_view value,
                       std::string_view tag, bool replace) {
    DAutoLock hold(lock_);
    return list_.setJoined(prefix, name, value, tag, replace);
}

bool DProps::setEntry(const Record& record) {
    return set(record.key, record.value, record.tag, record.replace);
}

bool DProps::setReal(std::string_view key, double x, const char* format, std::string_view tag,
                     bool replace) {
    DAutoLock hold(lock_);
    return list_.setReal(key, x, format, tag, replace);
}

bool DProps::setInt(std::string_view key, long n, std::string_view tag, bool replace) {
    DAutoLock hold(lock_);
    return list_.setInt(key, n, tag, replace);
}

bool DProps::setInt64(std::string_view key, std::int64_t n, std::string_view tag, bool replace) {
    DAutoLock hold(lock_);
    return list_.setInt64(key, n, tag, replace);
}

bool DProps::setPointer(std::string_view key, const void* p, std::string_view tag, bool replace) {
    DAutoLock hold(lock_);
    return list_.setPointer(key, p, tag, replace);
}

bool DProps::setString(std::string_view key, const UString& value, std::string_view tag) {
    return set(key, value, tag, true);
}

bool DProps::setValueAt(int i, std::string_view value) {
    DAutoLock hold(lock_);
    return list_.setValueAt(i, value);
}

bool DProps::setTagAt(int i, std::string_view tag) {
    DAutoLock hold(lock_);
    return list_.setTagAt(i, tag);
}

bool DProps::removeAt(int i) {
    DAutoLock hold(lock_);
    return list_.removeAt(i);
}

void DProps::clear() {
    DAutoLock hold(lock_);
    list_.clear();
}

DProps& DProps::reset() {
    clear();
    return *this;
}

int DProps::removePrefixed(std::string_view prefix, int n) {
    DAutoLock hold(lock_);
    if (n >= 0) {
        // When no n-th key exists, findPrefixed's result goes straight to removeAt, whose answer
        // alone decides between 1 and 0.
        return list_.removeAt(list_.findPrefixed(prefix, n)) ? 1 : 0;
    }
    return list_.removePrefixed(prefix);
}

int DProps::renamePrefix(std::string_view oldPrefix, std::string_view newPrefix) {
    // Prefixes that differ only in case count as equal, so a rename that only changes case does
    // nothing and returns 0.
    if (equalsNoCase(oldPrefix, newPrefix)) {
        return 0;
    }
    DAutoLock hold(lock_);
    // All keys are renamed at once, each exactly once, and keep their places. Renamed keys are
    // unique among themselves; an entry that is not renamed but already has one of the new keys
    // gives way, so keys stay unique.
    const std::vector<PropEntry>& entries = list_.entries();
    // Every new key is worked out before any entry moves. With oldPrefix "a" and newPrefix "aa",
    // the keys "a1" and "aa1" become "aa1" and "aaa1"; renaming them one by one would let the
    // first collide with the second before it moved.
    std::vector<UString> newKeys(entries.size());
    // This is used as a set of the new keys, so two entries with the same new key leave one item.
    SProps renamedKeys;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!startsWithNoCase(entries[i].key, oldPrefix)) {
            continue;
        }
        UString newKey(newPrefix);
        newKey.append(entries[i].key, oldPrefix.size());
        // An empty new key, from an empty newPrefix and a key equal to oldPrefix, leaves
        // newKeys[i] empty, so the entry is treated as not renamed.
        if (!newKey.empty()) {
            renamedKeys.set(newKey, {});
            newKeys[i] = std::move(newKey);
        }
    }
    if (renamedKeys.count() == 0) {
        return 0;
    }
    SProps rebuilt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PropEntry& e = entries[i];
        if (!newKeys[i].empty()) {
            rebuilt.set(newKeys[i], e.value, e.tag);
        } else if (renamedKeys.find(e.key) < 0) {
            rebuilt.set(e.key, e.value, e.tag);
        }
    }
    list_ = std::move(rebuilt);
    return renamedKeys.count();
}

int DProps::copyPrefixed(const DProps& other, std::string_view prefix) {
    if (&other == this || prefix.empty()) {
        return 0;
    }
    const SProps theirs = other.snapshot();
    DAutoLock hold(lock_);
    int copied = 0;
    for (const PropEntry& e : theirs.entries()) {
        // Only the sets that report a change are counted.
        if (startsWithNoCase(e.key, prefix) && list_.set(e.key, e.value, e.tag, true)) {
            ++copied;
        }
    }
    return copied;
}

int DProps::copyFrom(const DProps& other, int first, int end) {
    if (&other == this) {
        // Copying a list into itself changes nothing, so its own count is the result.
        return count();
    }
    return copyFrom(other.snapshot(), first, end);
}

int DProps::copyFrom(const SProps& other, int first, int end) {
    DAutoLock hold(lock_);
    return list_.copyFrom(other, first, end);
}

int DProps::copyKeys(const DProps& other) {
    if (&other == this) {
        return 0;
    }
    const SProps theirs = other.snapshot();
    copyFrom(theirs, 0, -1);
    // Other's count is returned whether or not each entry changed this list.
    return theirs.count();
}

int DProps::copyKeys(const DProps& other, const std::vector<std::string_view>& names) {
    if (&other == this) {
        return 0;
    }
    const SProps theirs = other.snapshot();
    DAutoLock hold(lock_);
    int copied = 0;
    for (std::string_view name : names) {
        const int i = theirs.find(name);
        // The key is stored as it is spelled in other, together with its tag, not as it is spelled
        // in names.
        if (i >= 0 && list_.set(*theirs.keyAt(i), *theirs.valueAt(i), *theirs.tagAt(i), true)) {
            ++copied;
        }
    }
    return copied;
}

UString DProps::name() const {
    DAutoLock hold(lock_);
    return name_;
}

UString DProps::name(std::string_view newName) {
    DAutoLock hold(lock_);
    name_ = newName;
    return name_;
}

UString DProps::encoding() const {
    DAutoLock hold(lock_);
    return encoding_;
}

UString DProps::encoding(std::string_view newEncoding) {
    DAutoLock hold(lock_);
    encoding_ = newEncoding;
    return encoding_;
}

void DProps::setParent(const DProps* parent) {
    // Only a direct self-reference is refused; longer parent cycles are ended by the hop bound in
    // getInherited.
    if (parent == this) {
        return;
    }
    DAutoLock hold(lock_);
    parent_ = parent;
}

const DProps* DProps::parent() const {
    DAutoLock hold(lock_);
    return parent_;
}

} // namespace qorva
