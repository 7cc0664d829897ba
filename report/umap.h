#pragma once

// A keyed map ordered by key that carries its own lock: every operation holds it for its own
// duration (re-entrant for the holder), and a caller that needs several operations to be atomic
// holds locker() through a DAutoLock.
//
// Whether the map owns its values follows from the value type: with std::unique_ptr values the
// map releases each value when it is erased, replaced or when the map is destroyed; with raw
// pointers it only refers to them. Lookups hand out the raw pointer (or a copy of a plain value).

#include "core/dauto_lock.h"
#include "core/dlock.h"
#include "core/ustring.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace qorva {

// Orders names ignoring ASCII letter case, the way the program compares names everywhere.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char x = asciiLower(a[i]);
            const char y = asciiLower(b[i]);
            if (x != y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            }
        }
        return a.size() < b.size();
    }
};

namespace detail {

template <class V>
struct MapLookup {
    using Result = std::optional<V>;
    static Result of(const V& v) { return v; }
    static Result none() { return std::nullopt; }
};

template <class T, class D>
struct MapLookup<std::unique_ptr<T, D>> {
    using Result = T*;
    static Result of(const std::unique_ptr<T, D>& v) { return v.get(); }
    static Result none() { return nullptr; }
};

template <class T>
struct MapLookup<T*> {
    using Result = T*;
    static Result of(T* v) { return v; }
    static Result none() { return nullptr; }
};

} // namespace detail

template <class K, class V, class Compare = std::less<K>>
class UMap {
    using Lookup = detail::MapLookup<V>;

public:
    using Result = typename Lookup::Result;

    UMap() = default;
    UMap(const UMap&) = delete;
    UMap& operator=(const UMap&) = delete;
    virtual ~UMap() = default;

    // Inserts the value under key, replacing (and, for an owning map, releasing) any value the
    // key had. True when the key was new.
    bool insert(K key, V value) {
        DAutoLock hold(lock_);
        auto [it, inserted] = items_.try_emplace(std::move(key));
        it->second = std::move(value);
        return inserted;
    }

    // True when the key was there.
    template <class Key>
    bool erase(const Key& key) {
        DAutoLock hold(lock_);
        const auto it = items_.find(key);
        if (it == items_.end()) {
            return false;
        }
        items_.erase(it);
        return true;
    }

    template <class Key>
    bool contains(const Key& key) const {
        DAutoLock hold(lock_);
        return items_.find(key) != items_.end();
    }

    // The value under key, or none (null for pointer values).
    template <class Key>
    Result value(const Key& key) const {
        DAutoLock hold(lock_);
        const auto it = items_.find(key);
        return it == items_.end() ? Lookup::none() : Lookup::of(it->second);
    }

    // The value at position index in key order, or none.
    Result valueAt(std::size_t index) const {
        DAutoLock hold(lock_);
        if (index >= items_.size()) {
            return Lookup::none();
        }
        return Lookup::of(std::next(items_.begin(), static_cast<std::ptrdiff_t>(index))->second);
    }

    std::optional<K> keyAt(std::size_t index) const {
        DAutoLock hold(lock_);
        if (index >= items_.size()) {
            return std::nullopt;
        }
        return std::next(items_.begin(), static_cast<std::ptrdiff_t>(index))->first;
    }

    std::size_t count() const {
        DAutoLock hold(lock_);
        return items_.size();
    }

    void clear() {
        DAutoLock hold(lock_);
        items_.clear();
    }

    // Calls f(key, value) for every entry in key order with the lock held.
    template <class F>
    void forEach(F&& f) const {
        DAutoLock hold(lock_);
        for (const auto& [key, value] : items_) {
            f(key, Lookup::of(value));
        }
    }

    Locker& locker() const { return lock_; }

private:
    mutable DLock lock_;
    std::map<K, V, Compare> items_;
};

// A registry that owns its objects, keyed by name (letter case ignored).
template <class T>
using TPTRMap = UMap<UString, std::unique_ptr<T>, LessNoCase>;

} // namespace qorva
