#pragma once

// The bare property list: ordered (key, value, tag) entries with unique keys under ASCII
// case-insensitive comparison. A new key is appended; replacing an entry keeps its position and
// the letter case of its key. The empty key is never stored.
//
// Lists usually hold tens to a few hundred entries, where a linear search is fastest. A list
// read from outside input may hold many thousands, and filling it key by key would be quadratic,
// so a list longer than kIndexThreshold looks keys up in an index that find() builds on first
// use. Appending and removing single entries keep the index up to date; removing by prefix,
// clearing and copying drop it, and the next find() rebuilds it. The index is an ordered map: its
// cost stays logarithmic whatever keys a hostile file chooses, which a hash table would not
// promise.
//
// No locking here, and because find() may build the index, even const use of one list from
// several threads needs a lock around it; DProps is the list shared between threads and holds
// its lock in every operation, const ones included.
//
// Lifetime rule: pointers returned by keyAt, valueAt and tagAt point into the list and stay
// valid only until the next change of the list.

#include "core/ustring.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace qorva {

struct PropEntry {
    UString key;
    UString value;
    UString tag;
};

class SProps {
public:
    // The format setReal uses when none is given.
    static constexpr const char* kDefaultRealFormat = "%.3f";
    // Lists longer than this are searched through the index.
    static constexpr int kIndexThreshold = 32;

    // Value of key, or def when the key is absent.
    UString get(std::string_view key, std::string_view def = {}) const;
    UString getTag(std::string_view key, std::string_view def = {}) const;
    // Index of key, or -1 (also for the empty key).
    int find(std::string_view key) const;

    // True when the list changed: an absent key is appended; a present one is overwritten
    // (value and tag both) only when replace is set. The empty key is refused.
    bool set(std::string_view key, std::string_view value, std::string_view tag = {},
             bool replace = true);
    SProps& put(std::string_view key, std::string_view value, std::string_view tag = {},
                bool replace = true);
    // set with key = prefix + name.
    bool setJoined(std::string_view prefix, std::string_view name, std::string_view value,
                   std::string_view tag = {}, bool replace = true);

    // Numbers as decimal text. The format is program text (never from outside input) with one
    // conversion for a double; a null format means kDefaultRealFormat. Results are cut at 255
    // bytes.
    bool setReal(std::string_view key, double x, const char* format = nullptr,
                 std::string_view tag = {}, bool replace = true);
    bool setInt(std::string_view key, long n, std::string_view tag = {}, bool replace = true);
    bool setInt64(std::string_view key, std::int64_t n, std::string_view tag = {},
                  bool replace = true);
    bool setPointer(std::string_view key, const void* p, std::string_view tag = {},
                    bool replace = true);
    bool setString(std::string_view key, const UString& value, std::string_view tag = {}) {
        return set(key, value, tag, true);
    }

    // Entry i, or null when i is out of range (see the lifetime rule above).
    const UString* keyAt(int i) const;
    const UString* valueAt(int i) const;
    const UString* tagAt(int i) const;
    bool setValueAt(int i, std::string_view value);
    bool setTagAt(int i, std::string_view tag);
    bool removeAt(int i);
    // Removes every entry whose key starts with prefix, ignoring letter case, in one pass;
    // returns how many.
    int removePrefixed(std::string_view prefix);

    void clear();
    SProps& reset() {
        clear();
        return *this;
    }
    int count() const { return static_cast<int>(entries_.size()); }

    // Index of the n-th key (from 0) that starts with prefix, ignoring letter case, or -1. Every
    // key starts with the empty prefix.
    int findPrefixed(std::string_view prefix, int n = 0) const;

    // Merges entries first .. end-1 of other (end below 0: up to the last) with replace allowed
    // and returns the new count. An empty other, or first not below a non-negative end, gives 0;
    // copying a list into itself changes nothing and gives the count.
    int copyFrom(const SProps& other, int first = 0, int end = -1);

    const std::vector<PropEntry>& entries() const { return entries_; }

private:
    // Key to position, keys compared ignoring ASCII letter case. Copies and moves carry no
    // index (the copy rebuilds its own when needed), and a moved-from index is left empty and
    // invalid like the moved-from entries.
    class KeyIndex {
    public:
        KeyIndex() = default;
        KeyIndex(const KeyIndex&) {}
        KeyIndex(KeyIndex&& other) noexcept { other.drop(); }
        KeyIndex& operator=(const KeyIndex&) {
            drop();
            return *this;
        }
        KeyIndex& operator=(KeyIndex&& other) noexcept {
            drop();
            other.drop();
            return *this;
        }
        ~KeyIndex() = default;

        bool valid() const { return valid_; }
        void drop() noexcept;
        void rebuild(const std::vector<PropEntry>& entries);
        // Position of key, or -1; the index must be valid.
        int find(std::string_view key) const;
        // Record that key was appended at position i, or removed from position i; both do
        // nothing while the index is invalid.
        void appended(const UString& key, int i);
        void removed(std::string_view key, int i);

    private:
        struct LessNoCase {
            using is_transparent = void;
            bool operator()(std::string_view a, std::string_view b) const noexcept;
        };
        std::map<UString, int, LessNoCase> positions_;
        bool valid_ = false;
    };

    PropEntry* entryAt(int i);
    const PropEntry* entryAt(int i) const;

    std::vector<PropEntry> entries_;
    // Built by the const find(), hence mutable (see the thread note at the top).
    mutable KeyIndex index_;
};

} // namespace qorva
