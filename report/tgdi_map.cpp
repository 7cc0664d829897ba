/*
 * Implements the named font, pen and brush registry on the locked, owning UMap. Each setter copies
 * the object into a variant on the heap that the map then owns, and returns a pointer into it.
 * Each getter looks the name up and returns the object only when the variant holds the kind asked
 * for. fontOrFirst holds the map's lock across its lookup and its scan, so both see the same
 * entries.
 */
#include "report/tgdi_map.h"

namespace qorva {

template <class T>
const T* TGDIMap::store(std::string_view name, const T& object) {
    // Building the variant on the heap gives the caller a pointer that lasts as long as this
    // entry. insert then replaces, and releases, whatever the name held.
    auto owned = std::make_unique<GdiObject>(object);
    const T* stored = &std::get<T>(*owned);
    insert(UString(name), std::move(owned));
    return stored;
}

template <class T>
const T* TGDIMap::get(std::string_view name) const {
    const GdiObject* object = value(name);
    // get_if gives null when the name holds another kind, for example a pen asked for as a font.
    return object == nullptr ? nullptr : std::get_if<T>(object);
}

const QFont* TGDIMap::setFont(std::string_view name, const QFont& font) {
    return store(name, font);
}

const QPen* TGDIMap::setPen(std::string_view name, const QPen& pen) {
    return store(name, pen);
}

const QBrush* TGDIMap::setBrush(std::string_view name, const QBrush& brush) {
    return store(name, brush);
}

const QFont* TGDIMap::font(std::string_view name) const {
    return get<QFont>(name);
}

const QPen* TGDIMap::pen(std::string_view name) const {
    return get<QPen>(name);
}

const QBrush* TGDIMap::brush(std::string_view name) const {
    return get<QBrush>(name);
}

const QFont* TGDIMap::fontOrFirst(std::string_view name) const {
    DAutoLock hold(locker());
    if (const QFont* found = font(name)) {
        return found;
    }
    const QFont* first = nullptr;
    // The keys are ordered ignoring case, so the first font found is the first in that order.
    // Entries holding pens or brushes are passed over, because get_if leaves first null for them.
    forEach([&first](const UString&, const GdiObject* object) {
        if (first == nullptr && object != nullptr) {
            first = std::get_if<QFont>(object);
        }
    });
    return first;
}

} // namespace qorva
