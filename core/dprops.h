#pragma once

// The property list that carries nearly all data of the program: a bare list (SProps) with a
// name, an encoding label, an optional parent for inherited lookup, and a lock.
//
// Every operation holds the list's lock for its own duration, reading ones too: a lookup in a
// long list may build the list's key index (see SProps). The lock is re-entrant for its holder,
// so an operation may call others. Operations that read another list take a copy of it
// under that list's lock first and never hold two list locks at once, so two lists copying from
// each other on two threads cannot deadlock. A sequence of operations (find, then valueAt) is
// atomic only while the caller holds locker() through a DAutoLock.
//
// Lifetime rule: pointers returned by keyAt, valueAt and tagAt point into the list and stay
// valid only until the next change of the list.

#include "core/dlock.h"
#include "core/sprops.h"
#include "core/ustring.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qorva {

class DProps {
public:
    // One entry for setEntry.
    struct Record {
        std::string_view key;
        std::string_view value;
        std::string_view tag;
        bool replace = true;
    };

    DProps() = default;
    // Entries, name and encoding of other; the parent is not copied.
    DProps(const DProps& other);
    DProps& operator=(const DProps& other) { return assign(other); }
    ~DProps() = default;

    // Clears this list, then takes every entry, the name and the encoding of other.
    DProps& assign(const DProps& other);

    // Reading.
    UString get(std::string_view key, std::string_view def = {}) const;
    UString getTag(std::string_view key, std::string_view def = {}) const;
    // Value of key here, else in the parent chain, else def.
    UString getInherited(std::string_view key, std::string_view def = {}) const;
    int find(std::string_view key) const;
    int findPrefixed(std::string_view prefix, int n = 0) const;
    int count() const;
    const UString* keyAt(int i) const;
    const UString* valueAt(int i) const;
    const UString* tagAt(int i) const;
    // Same count, and every key of this list has the byte-equal value in other; tags and order
    // do not matter.
    bool equals(const DProps& other) const;
    // A copy of the entries taken under the lock.
    SProps snapshot() const;

    // Writing. All set... operations refuse the empty key and return true when the list changed.
    bool set(std::string_view key, std::string_view value, std::string_view tag = {},
             bool replace = true);
    DProps& put(std::string_view key, std::string_view value, std::string_view tag = {},
                bool replace = true);
    bool setJoined(std::string_view prefix, std::string_view name, std::string_view value,
                   std::string_view tag = {}, bool replace = true);
    bool setEntry(const Record& record);
    // The format is program text, never from outside input; null means "%.3f".
    bool setReal(std::string_view key, double x, const char* format = nullptr,
                 std::string_view tag = {}, bool replace = true);
    bool setInt(std::string_view key, long n, std::string_view tag = {}, bool replace = true);
    bool setInt64(std::string_view key, std::int64_t n, std::string_view tag = {},
                  bool replace = true);
    bool setPointer(std::string_view key, const void* p, std::string_view tag = {},
                    bool replace = true);
    bool setString(std::string_view key, const UString& value, std::string_view tag = {});
    bool setValueAt(int i, std::string_view value);
    bool setTagAt(int i, std::string_view tag);
    bool removeAt(int i);
    void clear();
    DProps& reset();

    // Prefix operations: the tree-like view of dotted keys.
    // Removes every key below prefix (n < 0; returns how many) or only the n-th (returns 1 or 0).
    int removePrefixed(std::string_view prefix, int n = -1);
    // Replaces oldPrefix by newPrefix on every key that starts with it (an empty oldPrefix puts
    // newPrefix in front of every key); returns the number of keys changed. A renamed key that
    // would be empty is left alone; a renamed key that meets another entry's key replaces it.
    int renamePrefix(std::string_view oldPrefix, std::string_view newPrefix);
    // Sets every entry of other whose key starts with a non-empty prefix; returns how many.
    int copyPrefixed(const DProps& other, std::string_view prefix);

    // Copying from other lists (replace allowed). copyFrom returns the new count (see
    // SProps::copyFrom).
    int copyFrom(const DProps& other, int first = 0, int end = -1);
    int copyFrom(const SProps& other, int first = 0, int end = -1);
    // All of other (returns other's count), or only the named keys (returns how many were found).
    int copyKeys(const DProps& other);
    int copyKeys(const DProps& other, const std::vector<std::string_view>& names);

    // Attributes.
    UString name() const;
    UString name(std::string_view newName);
    // "utf-8" for a list read from a file with a UTF-8 byte-order mark; informative only.
    UString encoding() const;
    UString encoding(std::string_view newEncoding);
    // Not owned; the owner of both lists keeps the parent alive. A list cannot be its own
    // parent.
    void setParent(const DProps* parent);
    const DProps* parent() const;

    // The list's lock, for callers that need several operations to be atomic.
    DLock& locker() const { return lock_; }

private:
    mutable DLock lock_;
    SProps list_;
    UString name_;
    UString encoding_;
    const DProps* parent_ = nullptr;
};

} // namespace qorva
